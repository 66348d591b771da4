import { create } from "zustand";
import { minute } from "@/lib/coach/minute";

/** A fifth of the run, rounded to the minute, at least 3 and at most 30 minutes. */
export function breakMinutes(runSec: number): number {
  return Math.min(30, Math.max(3, Math.round(runSec / 5 / 60)));
}

type BreakState = {
  /** Wall-clock ms at which the break ends; 0 while there is none. */
  endsAt: number;
  lengthMs: number;
  /** Starts a countdown for a run of this many seconds (the test build's minutes apply). */
  begin(runSec: number): void;
  /** Ends it without a word (Escape, Space, a new run). */
  dismiss(): void;
};

export const useBreakStore = create<BreakState>()((set) => ({
  endsAt: 0,
  lengthMs: 0,
  begin(runSec) {
    const lengthMs = breakMinutes((runSec * 60_000) / minute()) * minute();
    set({ endsAt: Date.now() + lengthMs, lengthMs });
  },
  dismiss() {
    set({ endsAt: 0, lengthMs: 0 });
  },
}));

export const resetBreakStore = () => useBreakStore.setState({ endsAt: 0, lengthMs: 0 });
