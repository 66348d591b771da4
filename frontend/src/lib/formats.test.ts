import { afterEach, describe, expect, it, vi } from "vitest";
import { dateKey, formatClock, formatDuration, formatLength, formatTimeOfDay } from "@/lib/formats";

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
    [0, "0m"],
    [29, "0m"],
    [30, "1m"],
    [89, "1m"],
    [90, "2m"],
    [3569, "59m"],
    [3570, "1h"],
    [5400, "1h 30m"],
    [5430, "1h 31m"],
    [86_400, "24h"],
    [25 * 3600 + 61, "25h 1m"],
  ])("%d s -> %s", (sec, text) => {
    expect(formatDuration(sec)).toBe(text);
  });
});

describe("formatLength", () => {
  it.each([
    [0, "0s"],
    [1, "1s"],
    [59, "59s"],
    [60, "1m"],
    [1510, "25m 10s"],
    [3600, "1h"],
    [3603, "1h 3s"],
    [3661, "1h 1m 1s"],
    [86_400, "24h"],
  ])("%d s -> %s", (sec, text) => {
    expect(formatLength(sec)).toBe(text);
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

describe("formatTimeOfDay", () => {
  it("formats the current instant by default", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2024, 5, 1, 15, 7));
    try {
      expect(formatTimeOfDay()).toBe(formatTimeOfDay(new Date(2024, 5, 1, 15, 7)));
      expect(formatTimeOfDay()).toMatch(/07/);
      expect(formatTimeOfDay()).not.toMatch(/:\d\d:/);
    } finally {
      vi.useRealTimers();
    }
  });
});
