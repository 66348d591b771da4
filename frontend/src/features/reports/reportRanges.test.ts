import { describe, expect, it, vi } from "vitest";
import { rangeSeconds } from "@/lib/dayRange";
import { fakeTimeZone } from "@/test/fakeTimeZone";
import { presetRange, type RangeChoice } from "./reportRanges";

const unix = (iso: string) => Date.parse(iso) / 1000;

// Europe/Berlin: summer time from 31 March 2024 (a 23-hour Sunday) to 27
// October 2024 (a 25-hour Sunday). New York: local late evening is already
// the next day in UTC.
describe("a report's range, on the day the clock says", () => {
  it.each<[string, string, Exclude<RangeChoice, "dates">, string, string, string, string]>([
    ["Europe/Berlin", "2024-03-01T00:00:00+01:00", "this-month", "2024-03-01", "2024-03-31", "2024-03-01T00:00+01:00", "2024-04-01T00:00+02:00"],
    ["Europe/Berlin", "2024-03-01T00:00:00+01:00", "last-month", "2024-02-01", "2024-02-29", "2024-02-01T00:00+01:00", "2024-03-01T00:00+01:00"],
    ["Europe/Berlin", "2024-03-01T00:00:00+01:00", "this-week", "2024-02-26", "2024-03-03", "2024-02-26T00:00+01:00", "2024-03-04T00:00+01:00"],
    ["Europe/Berlin", "2024-12-31T23:59:59+01:00", "this-year", "2024-01-01", "2024-12-31", "2024-01-01T00:00+01:00", "2025-01-01T00:00+01:00"],
    ["Europe/Berlin", "2024-12-31T23:59:59+01:00", "this-week", "2024-12-30", "2025-01-05", "2024-12-30T00:00+01:00", "2025-01-06T00:00+01:00"],
    ["Europe/Berlin", "2025-01-01T00:00:00+01:00", "last-month", "2024-12-01", "2024-12-31", "2024-12-01T00:00+01:00", "2025-01-01T00:00+01:00"],
    ["Europe/Berlin", "2025-01-01T00:00:00+01:00", "last-week", "2024-12-23", "2024-12-29", "2024-12-23T00:00+01:00", "2024-12-30T00:00+01:00"],
    ["Europe/Berlin", "2024-03-31T12:00:00+02:00", "this-week", "2024-03-25", "2024-03-31", "2024-03-25T00:00+01:00", "2024-04-01T00:00+02:00"],
    ["Europe/Berlin", "2024-04-01T00:30:00+02:00", "last-week", "2024-03-25", "2024-03-31", "2024-03-25T00:00+01:00", "2024-04-01T00:00+02:00"],
    ["Europe/Berlin", "2024-10-27T23:00:00+01:00", "this-week", "2024-10-21", "2024-10-27", "2024-10-21T00:00+02:00", "2024-10-28T00:00+01:00"],
    ["Europe/Berlin", "2024-11-15T09:00:00+01:00", "last-month", "2024-10-01", "2024-10-31", "2024-10-01T00:00+02:00", "2024-11-01T00:00+01:00"],
    ["America/New_York", "2024-12-31T23:30:00-05:00", "this-year", "2024-01-01", "2024-12-31", "2024-01-01T00:00-05:00", "2025-01-01T00:00-05:00"],
    ["America/New_York", "2024-12-31T23:30:00-05:00", "this-month", "2024-12-01", "2024-12-31", "2024-12-01T00:00-05:00", "2025-01-01T00:00-05:00"],
  ])("in %s at %s, %s is %s to %s", (zone, now, choice, first, last, from, to) => {
    fakeTimeZone(zone);
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(now));
    const range = presetRange(choice, new Date());
    expect(range).toEqual({ first, last });
    expect(rangeSeconds(range)).toEqual({ from: unix(from), to: unix(to) });
  });

  it("is every second the bridge carries for all time, and whole local days for two dates", () => {
    fakeTimeZone("Europe/Berlin");
    expect(rangeSeconds(presetRange("all-time", new Date()))).toEqual({
      from: Number.MIN_SAFE_INTEGER,
      to: Number.MAX_SAFE_INTEGER,
    });
    expect(rangeSeconds({ first: "2024-03-31", last: "2024-03-31" })).toEqual({
      from: unix("2024-03-31T00:00+01:00"),
      to: unix("2024-04-01T00:00+02:00"),
    });
    expect(() => rangeSeconds({ first: "2024-02-30", last: "2024-03-01" })).toThrow();
  });
});
