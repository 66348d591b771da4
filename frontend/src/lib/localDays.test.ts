import { beforeEach, describe, expect, it } from "vitest";
import { fakeTimeZone } from "@/test/fakeTimeZone";
import { localDayStart, localWeekStart, nextLocalDayStart } from "./localDays";

// Europe/Berlin went to summer time on Sunday 30 March 2025: that day had 23 hours.
const unix = (iso: string) => Date.parse(iso) / 1000;

beforeEach(() => fakeTimeZone("Europe/Berlin"));

describe("localWeekStart", () => {
  it.each([
    ["a Saturday", "2025-06-14T10:00:00+02:00", "2025-06-09T00:00:00+02:00"],
    ["a Sunday's last second", "2025-06-15T23:59:59+02:00", "2025-06-09T00:00:00+02:00"],
    ["a Monday's first second", "2025-06-16T00:00:00+02:00", "2025-06-16T00:00:00+02:00"],
    ["the Sunday the clocks went forward", "2025-03-30T12:00:00+02:00", "2025-03-24T00:00:00+01:00"],
    ["across a year", "2025-01-01T08:00:00+01:00", "2024-12-30T00:00:00+01:00"],
  ])("on %s is that week's Monday 00:00", (_, now, monday) => {
    expect(localWeekStart(new Date(now))).toBe(unix(monday));
  });
});

describe("local day bounds", () => {
  it.each([
    ["an ordinary day", "2025-06-14T10:00:00+02:00", "2025-06-14T00:00:00+02:00", "2025-06-15T00:00:00+02:00"],
    ["a 23-hour day", "2025-03-30T10:00:00+02:00", "2025-03-30T00:00:00+01:00", "2025-03-31T00:00:00+02:00"],
    ["a 25-hour day", "2025-10-26T23:00:00+01:00", "2025-10-26T00:00:00+02:00", "2025-10-27T00:00:00+01:00"],
  ])("of %s", (_, at, start, next) => {
    expect(localDayStart(unix(at))).toBe(unix(start));
    expect(nextLocalDayStart(unix(at))).toBe(unix(next));
  });
});
