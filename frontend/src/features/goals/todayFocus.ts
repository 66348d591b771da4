import { create } from "zustand";
import { GetDailyTotals } from "@/lib/backend";
import { dateKey } from "@/lib/formats";
import { localWeekStart } from "@/lib/localDays";

type TodayFocus = {
  /** Local date the figures belong to. */
  day: string;
  /** Focus time of today's stored sessions. */
  storedSec: number;
  /** Focus time of this week's stored sessions, since Monday 00:00. */
  weekStoredSec: number;
  refresh(): Promise<void>;
  /** A run just handed over to be saved: counted at once, not when the store answers. */
  addSaved(durationSec: number): void;
};

export const useTodayFocus = create<TodayFocus>()((set, get) => ({
  day: "",
  storedSec: 0,
  weekStoredSec: 0,
  async refresh() {
    const now = new Date();
    const day = dateKey(now);
    try {
      const totals = await GetDailyTotals(localWeekStart(now), Number.MAX_SAFE_INTEGER);
      set({
        day,
        storedSec: totals.find((d) => d.date === day)?.seconds ?? 0,
        weekStoredSec: totals.reduce((sum, d) => sum + d.seconds, 0),
      });
    } catch {
      set({ day, storedSec: 0, weekStoredSec: 0 });
    }
  },
  addSaved(durationSec) {
    if (get().day !== dateKey(new Date())) void get().refresh();
    else set({ storedSec: get().storedSec + durationSec, weekStoredSec: get().weekStoredSec + durationSec });
  },
}));

/**
 * Today's and this week's focus with the running run: stored sessions plus
 * `runSec`; refreshed after midnight (a new week begins at one too).
 */
export function focusWithRun(runSec: number): { todaySec: number; weekSec: number } {
  const { day, storedSec, weekStoredSec, refresh } = useTodayFocus.getState();
  if (day !== dateKey(new Date())) {
    void refresh();
    return { todaySec: runSec, weekSec: runSec };
  }
  return { todaySec: storedSec + runSec, weekSec: weekStoredSec + runSec };
}

/** Today's focus with the running run. */
export const todayTotalSec = (runSec: number) => focusWithRun(runSec).todaySec;
