import { afterEach, describe, expect, it } from "vitest";
import { dateKey, dayOfKey, formatClock, formatDate, formatDateRange, formatDuration, formatLength, formatTimeOfDay } from "@/lib/formats";

/** With plain spaces: a number and its unit are joined by a no-break space (French's is narrow). */
const spaced = (text: string) => text.replace(/\s/gu, " ");

const HOUR = 3_600_000;

describe("formatClock", () => {
  it.each([
    [0, "00:00"],
    [999, "00:00"],
    [-5000, "00:00"],
    [-1, "00:00"],
    [61_000, "01:01"],
    [3_599_999, "59:59"],
    [HOUR, "1:00:00"],
    [12 * HOUR + 34 * 60_000 + 56_000, "12:34:56"],
    [100 * HOUR, "100:00:00"],
  ])("%d ms -> %s", (ms, text) => {
    expect(formatClock(ms)).toBe(text);
  });
});

describe("formatDuration", () => {
  it.each([
    [0, "0 min"],
    [29, "0 min"],
    [30, "1 min"],
    [89, "1 min"],
    [90, "2 min"],
    [3569, "59 min"],
    [3570, "1 hr"],
    [5400, "1 hr 30 min"],
    [5430, "1 hr 31 min"],
    [86_400, "24 hr"],
    [25 * 3600 + 61, "25 hr 1 min"],
  ])("%d s -> %s", (sec, text) => {
    expect(spaced(formatDuration(sec, "en"))).toBe(text);
  });

  // Each language writes its own units, and its own digits' grouping.
  it.each([
    ["de", "2 Std. 10 Min."],
    ["fr", "2 h 10 min"],
    ["es", "2 h 10 min"],
    ["pt-BR", "2 h 10 min"],
    ["it", "2 h 10 min"],
    ["ja", "2 時間 10 分"],
    ["en-GB", "2 hrs 10 mins"],
  ])("2 h 10 min in %s -> %s", (locale, text) => {
    expect(spaced(formatDuration(7800, locale))).toBe(text);
  });
});

describe("formatLength", () => {
  it.each([
    [0, "en", "0 sec"],
    [1, "en", "1 sec"],
    [60, "en", "1 min"],
    [1510, "en", "25 min 10 sec"],
    [3603, "en", "1 hr 3 sec"],
    [3661, "en", "1 hr 1 min 1 sec"],
    [86_400, "en", "24 hr"],
    [3661, "de", "1 Std. 1 Min. 1 Sek."],
    [3661, "ja", "1 時間 1 分 1 秒"],
  ])("%d s in %s -> %s", (sec, locale, text) => {
    expect(spaced(formatLength(sec, locale))).toBe(text);
  });

  it("breaks a line between two parts, never inside one", () => {
    expect(formatLength(3661, "de").split(" ")).toEqual(["1\u00a0Std.", "1\u00a0Min.", "1\u00a0Sek."]);
  });
});

describe("dateKey", () => {
  it("pads month and day", () => {
    expect(dateKey(new Date(2024, 0, 5, 12))).toBe("2024-01-05");
  });

  describe("in a zone west of UTC", () => {
    const savedZone = process.env.TZ;
    afterEach(() => {
      process.env.TZ = savedZone;
    });

    it("gives the local date of a late-evening instant, not the UTC one", () => {
      process.env.TZ = "America/New_York";
      // 23:30 in New York is already 04:30 the next day in UTC.
      const lateEvening = new Date(Date.UTC(2025, 0, 1, 4, 30));
      expect(dateKey(lateEvening)).toBe("2024-12-31");
    });
  });
});

describe("dates and times", () => {
  const afternoon = new Date(2025, 5, 14, 15, 7);

  // 12 or 24 hours as the region writes them.
  it.each([
    ["en", /^3:07\sPM$/u],
    ["en-GB", /^15:07$/],
    ["de", /^15:07$/],
    ["ja", /^15:07$/],
  ])("the time of day in %s", (locale, written) => {
    expect(formatTimeOfDay(afternoon, locale)).toMatch(written);
  });

  it.each([
    ["en", "Saturday, June 14, 2025", "6/14"],
    ["de", "Samstag, 14. Juni 2025", "14.6."],
    ["fr", "samedi 14 juin 2025", "14/06"],
    ["ja", "2025年6月14日土曜日", "6/14"],
  ])("a day in %s, written out and on a chart's axis", (locale, longDate, axisDate) => {
    const day = dayOfKey("2025-06-14");
    expect(formatDate(day, locale, { weekday: "long", day: "numeric", month: "long", year: "numeric" })).toBe(longDate);
    expect(formatDate(day, locale, { month: "numeric", day: "numeric" })).toBe(axisDate);
  });

  // A filter's span of days: what the two dates share is written once.
  it.each([
    ["en", "Mar 3 – 9, 2025", "Mar 3, 2025", "Dec 30, 2024 – Jan 2, 2025"],
    ["de", "3.–9. März 2025", "3. März 2025", "30. Dez. 2024 – 2. Jan. 2025"],
    ["ja", "2025/03/03～2025/03/09", "2025年3月3日", "2024/12/30～2025/01/02"],
  ])("a span of days in %s", (locale, week, oneDay, acrossYears) => {
    const span = (first: string, last: string) =>
      spaced(formatDateRange(dayOfKey(first), dayOfKey(last), locale, { day: "numeric", month: "short", year: "numeric" }));
    expect([span("2025-03-03", "2025-03-09"), span("2025-03-03", "2025-03-03"), span("2024-12-30", "2025-01-02")]).toEqual([
      week,
      oneDay,
      acrossYears,
    ]);
  });
});
