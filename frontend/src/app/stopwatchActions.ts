import { useMiniModeStore } from "@/lib/miniModeStore";
import { useTimerStore } from "@/features/timer/timerStore";

/** What a key in the page and a command from outside the window both do. */
export type StopwatchAction = "toggle" | "start" | "pause" | "lap" | "reset" | "compact";

const timer = () => useTimerStore.getState();

export const STOPWATCH_ACTIONS: Readonly<Record<StopwatchAction, () => void>> = {
  toggle: () => timer().toggle(),
  start: () => {
    if (timer().status !== "running") timer().start();
  },
  pause: () => {
    if (timer().status === "running") timer().pause();
  },
  lap: () => timer().lap(),
  reset: () => timer().reset(),
  compact: () => useMiniModeStore.getState().toggleMini(),
};

export function isStopwatchAction(name: string): name is StopwatchAction {
  return Object.hasOwn(STOPWATCH_ACTIONS, name);
}
