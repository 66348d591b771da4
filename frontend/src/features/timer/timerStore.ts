import { create } from "zustand";
import { minute } from "@/lib/coach/minute";
import { announceRunSaved } from "@/lib/coach/runEvents";
import { announceAwayTime, stopWatchingAwayTime, takeAwayTime, watchAwayTime } from "./awayTime";
import { saveFinishedRun } from "./sessionOutbox";
import { readTimerRecord, type Lap } from "./timerRecord";

export const MIN_SAVE_MS = 60_000;
export const AUTOSAVE_MS = 2000;
export const TIMER_STORAGE_KEY = "velmo.timer";

export type TimerStatus = "idle" | "running" | "paused";

type TimerData = {
  status: TimerStatus;
  /**
   * Monotonic ms (`performance.now()`) at which the current running stretch
   * began; 0 unless running. Sleep and clock changes do not move it.
   */
  startedAt: number;
  /** Focus time of the finished running stretches of this run. */
  accumulatedMs: number;
  /** Unix second of the run's first start; 0 when not started or unknown. */
  sessionStartUnix: number;
  laps: Lap[];
  label: string;
  /** Planned length of the run in minutes; 0 is no plan. Kept across runs, like the label. */
  plannedMinutes: number;
};

type TimerActions = {
  elapsedMs(): number;
  start(): void;
  pause(): void;
  toggle(): void;
  lap(): void;
  reset(): void;
  setLabel(text: string): void;
  setPlan(minutes: number): void;
  /** Off, 25, 50, 90 and round again; a typed length goes on to the next larger. */
  cyclePlan(): void;
  /** The planned length in ms; 0 without a plan. */
  plannedMs(): number;
  /** Takes a stretch of idle time out of the run, if the same run is still on. */
  leaveOut(ms: number, sessionStartUnix: number): void;
  /** Counts time away the stopwatch left out, if the same run is still on. */
  addAwayTime(ms: number, sessionStartUnix: number): void;
  restore(): void;
  persist(): void;
};

export type TimerState = TimerData & TimerActions;

export const IDLE_TIMER = {
  status: "idle",
  startedAt: 0,
  accumulatedMs: 0,
  sessionStartUnix: 0,
  laps: [] as Lap[],
} as const satisfies Omit<TimerData, "label" | "plannedMinutes">;

export const PLAN_CHOICES = [0, 25, 50, 90] as const;

const nowUnix = () => Math.floor(Date.now() / 1000);

let autosave: ReturnType<typeof setInterval> | undefined;

function stopAutosave() {
  if (autosave !== undefined) clearInterval(autosave);
  autosave = undefined;
}

export const useTimerStore = create<TimerState>()((set, get) => {
  // Reads the state afresh each time, so the autosave never writes a stale copy.
  function persistTimer() {
    const { status, sessionStartUnix, laps, label, elapsedMs } = get();
    const elapsed = elapsedMs();
    if (status === "idle" || elapsed <= 0) {
      localStorage.removeItem(TIMER_STORAGE_KEY);
      return;
    }
    const record = { accumulatedMs: elapsed, sessionStartUnix, laps, label, plannedMinutes: get().plannedMinutes };
    localStorage.setItem(TIMER_STORAGE_KEY, JSON.stringify(record));
  }

  // Time away is noticed at each autosave and before every change of the run,
  // so it is never counted, not even when a pause comes first after a wake.
  function noticeAwayTime() {
    if (get().status !== "running") return;
    const away = takeAwayTime();
    if (away === 0) return;
    const { sessionStartUnix, addAwayTime } = get();
    announceAwayTime(away, () => addAwayTime(away, sessionStartUnix));
  }

  function tick() {
    noticeAwayTime();
    persistTimer();
  }

  return {
    ...IDLE_TIMER,
    label: "",
    plannedMinutes: 0,

    elapsedMs() {
      const { status, accumulatedMs, startedAt } = get();
      return status === "running" ? accumulatedMs + (performance.now() - startedAt) : accumulatedMs;
    },

    start() {
      set({
        status: "running",
        startedAt: performance.now(),
        sessionStartUnix: get().sessionStartUnix || nowUnix(),
      });
      watchAwayTime();
      persistTimer();
      stopAutosave();
      autosave = setInterval(tick, AUTOSAVE_MS);
    },

    pause() {
      noticeAwayTime();
      set({ status: "paused", accumulatedMs: get().elapsedMs(), startedAt: 0 });
      stopWatchingAwayTime();
      stopAutosave();
      persistTimer();
    },

    toggle() {
      if (get().status === "running") get().pause();
      else get().start();
    },

    lap() {
      noticeAwayTime();
      const { status, laps, elapsedMs } = get();
      if (status === "idle") return;
      set({ laps: [...laps, { index: laps.length + 1, elapsedMs: elapsedMs() }] });
      persistTimer();
    },

    reset() {
      noticeAwayTime();
      const { elapsedMs, sessionStartUnix, label, plannedMs } = get();
      const elapsed = elapsedMs();
      const planned = plannedMs();
      // The shortest saved run is a minute (shortened with the test build's minutes).
      const run =
        elapsed >= (MIN_SAVE_MS / 60_000) * minute()
          ? {
              durationSec: Math.round(elapsed / 1000),
              plannedSec: Math.round(planned / 1000),
              completed: planned > 0 && elapsed >= planned,
            }
          : undefined;
      if (run) {
        const endedAt = nowUnix();
        // Into the outbox before the record goes, so the run is never nowhere.
        void saveFinishedRun({
          id: 0,
          startedAt: sessionStartUnix || endedAt - run.durationSec,
          endedAt,
          ...run,
          label: label.trim(),
        });
      }
      stopWatchingAwayTime();
      stopAutosave();
      localStorage.removeItem(TIMER_STORAGE_KEY);
      set(IDLE_TIMER);
      if (run) announceRunSaved(run);
    },

    setLabel(text) {
      set({ label: text });
      persistTimer();
    },

    setPlan(minutes) {
      set({ plannedMinutes: minutes });
      persistTimer();
    },

    cyclePlan() {
      const current = get().plannedMinutes;
      get().setPlan(PLAN_CHOICES.find((choice) => choice > current) ?? 0);
    },

    plannedMs() {
      return get().plannedMinutes * minute();
    },

    leaveOut(ms, sessionStartUnix) {
      const run = get();
      if (run.status === "idle" || run.sessionStartUnix !== sessionStartUnix) return;
      // From the finished stretches when they hold it, else the running one
      // starts later: either way the elapsed time drops by exactly `ms`.
      const taken = Math.min(ms, run.elapsedMs());
      if (run.status === "running") set({ startedAt: run.startedAt + taken });
      else set({ accumulatedMs: run.accumulatedMs - taken });
      persistTimer();
    },

    addAwayTime(ms, sessionStartUnix) {
      const run = get();
      if (run.status === "idle" || run.sessionStartUnix !== sessionStartUnix) return;
      set({ accumulatedMs: run.accumulatedMs + ms });
      persistTimer();
    },

    restore() {
      const text = localStorage.getItem(TIMER_STORAGE_KEY);
      if (text === null) return;
      const record = readTimerRecord(text);
      if (record === "unreadable") {
        localStorage.removeItem(TIMER_STORAGE_KEY);
        return;
      }
      if (record === "unusable") return;
      set({ status: "paused", startedAt: 0, ...record });
    },

    persist: persistTimer,
  };
});

/** Puts the stopwatch back to its page-load state; for tests. */
export function resetTimerStore() {
  stopAutosave();
  stopWatchingAwayTime();
  useTimerStore.setState({ ...IDLE_TIMER, label: "", plannedMinutes: 0 });
}
