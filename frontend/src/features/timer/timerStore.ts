import { create } from "zustand";
import { SaveSession } from "@/lib/backend";
import { fireAndForget } from "@/lib/fireAndForget";
import { readTimerRecord } from "./timerRecord";

export const MIN_SAVE_MS = 60_000;
export const AUTOSAVE_MS = 2000;
export const TIMER_STORAGE_KEY = "velmo.timer";

export type TimerStatus = "idle" | "running" | "paused";
export type Lap = { index: number; elapsedMs: number };

type TimerData = {
  status: TimerStatus;
  /** Wall-clock ms at which the current running stretch began; 0 unless running. */
  startedAt: number;
  /** Focus time of the finished running stretches of this run. */
  accumulatedMs: number;
  /** Unix second of the run's first start; 0 when not started or unknown. */
  sessionStartUnix: number;
  laps: Lap[];
  label: string;
};

type TimerActions = {
  elapsedMs(): number;
  start(): void;
  pause(): void;
  toggle(): void;
  lap(): void;
  reset(): void;
  setLabel(text: string): void;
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
} as const satisfies Omit<TimerData, "label">;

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
    const record = { accumulatedMs: elapsed, sessionStartUnix, laps, label };
    localStorage.setItem(TIMER_STORAGE_KEY, JSON.stringify(record));
  }

  return {
    ...IDLE_TIMER,
    label: "",

    elapsedMs() {
      const { status, accumulatedMs, startedAt } = get();
      return status === "running" ? accumulatedMs + (Date.now() - startedAt) : accumulatedMs;
    },

    start() {
      const now = Date.now();
      set({
        status: "running",
        startedAt: now,
        sessionStartUnix: get().sessionStartUnix || Math.floor(now / 1000),
      });
      persistTimer();
      stopAutosave();
      autosave = setInterval(persistTimer, AUTOSAVE_MS);
    },

    pause() {
      const { accumulatedMs, startedAt } = get();
      set({ status: "paused", accumulatedMs: accumulatedMs + (Date.now() - startedAt), startedAt: 0 });
      stopAutosave();
      persistTimer();
    },

    toggle() {
      if (get().status === "running") get().pause();
      else get().start();
    },

    lap() {
      const { status, laps, elapsedMs } = get();
      if (status === "idle") return;
      set({ laps: [...laps, { index: laps.length + 1, elapsedMs: elapsedMs() }] });
      persistTimer();
    },

    reset() {
      const { elapsedMs, sessionStartUnix, label } = get();
      const elapsed = elapsedMs();
      if (elapsed >= MIN_SAVE_MS) {
        const durationSec = Math.round(elapsed / 1000);
        const endedAt = nowUnix();
        const session = {
          id: 0,
          startedAt: sessionStartUnix || endedAt - durationSec,
          endedAt,
          durationSec,
          plannedSec: 0,
          label,
          completed: false,
        };
        fireAndForget(() => SaveSession(session));
      }
      stopAutosave();
      localStorage.removeItem(TIMER_STORAGE_KEY);
      set(IDLE_TIMER);
    },

    setLabel(text) {
      set({ label: text });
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
  useTimerStore.setState({ ...IDLE_TIMER, label: "" });
}
