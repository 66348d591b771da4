import { vi } from "vitest";

/**
 * Fakes the wall and monotonic clocks and repeating timers only. One-shot timeouts stay
 * real because Testing Library's user events wait on one and would hang.
 */
export function fakeClock(at: number | Date) {
  vi.useFakeTimers({ toFake: ["Date", "performance", "setInterval", "clearInterval"] });
  vi.setSystemTime(at);
}
