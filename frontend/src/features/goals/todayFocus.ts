import { create } from "zustand";
import { GetDailyTotals } from "@/lib/backend";
import { dateKey } from "@/lib/formats";

type TodayFocus = {
  /** Local date the figure belongs to. */
  day: string;
  /** Focus time of today's stored sessions. */
  storedSec: number;
  refresh(): Promise<void>;
  /** A run just handed over to be saved: counted at once, not when the store answers. */
  addSaved(durationSec: number): void;
};

const startOfToday = () => {
  const now = new Date();
  return Math.floor(new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime() / 1000);
};

export const useTodayFocus = create<TodayFocus>()((set, get) => ({
  day: "",
  storedSec: 0,
  async refresh() {
    const day = dateKey(new Date());
    try {
      const totals = await GetDailyTotals(startOfToday(), Number.MAX_SAFE_INTEGER);
      set({ day, storedSec: totals.reduce((sum, d) => sum + d.seconds, 0) });
    } catch {
      set({ day, storedSec: 0 });
    }
  },
  addSaved(durationSec) {
    if (get().day !== dateKey(new Date())) void get().refresh();
    else set({ storedSec: get().storedSec + durationSec });
  },
}));

/** Today's focus with the running run: stored sessions plus `runSec`; refreshed after midnight. */
export function todayTotalSec(runSec: number) {
  const { day, storedSec, refresh } = useTodayFocus.getState();
  if (day !== dateKey(new Date())) {
    void refresh();
    return runSec;
  }
  return storedSec + runSec;
}
