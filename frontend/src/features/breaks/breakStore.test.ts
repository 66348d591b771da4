import { afterEach, describe, expect, it, vi } from "vitest";
import { setMinuteForTests } from "@/lib/coach/minute";
import { breakMinutes, resetBreakStore, useBreakStore } from "./breakStore";

afterEach(() => {
  setMinuteForTests(60_000);
  resetBreakStore();
  vi.useRealTimers();
});

describe("break length", () => {
  it("is a fifth of the run, rounded to the minute, between 3 and 30 minutes", () => {
    const cases: [number, number][] = [
      [60, 3],
      [25 * 60, 5],
      [50 * 60, 10],
      [27 * 60, 5], // 5.4
      [28 * 60, 6], // 5.6
      [2.5 * 3600, 30],
      [8 * 3600, 30],
    ];
    expect(cases.map(([run]) => breakMinutes(run))).toEqual(cases.map(([, minutes]) => minutes));
  });

  it("counts in the test build's short minutes", () => {
    vi.useFakeTimers();
    vi.setSystemTime(1_000_000);
    setMinuteForTests(1000);
    useBreakStore.getState().begin(50); // 50 short minutes
    expect(useBreakStore.getState().endsAt).toBe(1_000_000 + 10_000);
  });
});
