import { useMiniModeStore } from "@/lib/miniModeStore";
import { useTimerStore, type TimerState } from "@/features/timer/timerStore";
import { ReportStopwatch } from "@/lib/backend";
import { isStopwatchAction, STOPWATCH_ACTIONS } from "./stopwatchActions";

declare global {
  interface Window {
    /** Where the shell sends commands from outside the window (command line, panel, shortcut). */
    velmoDesktop?: { apply(action: string): string };
  }
}

/** The fields whose change the native side's mirror must hear of. */
const reported = (s: TimerState) => [s.status, s.startedAt, s.accumulatedMs, s.laps.length, s.label] as const;

function changed(now: TimerState, before: TimerState) {
  const a = reported(now);
  const b = reported(before);
  return a.some((value, i) => value !== b[i]);
}

/**
 * Keeps the native side's mirror of the stopwatch current and takes its
 * commands. Each report says how long the running stretch has run rather
 * than when it began: the page's monotonic clock is not the shell's. The
 * first report tells the shell that the page is ready for commands; a
 * command's answer is the report after it, so the shell answers its caller
 * only once the page applied it. Returns the undo.
 */
export function linkDesktop(): () => void {
  const pageId = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
  let seq = 0;

  const report = () => {
    const timer = useTimerStore.getState();
    const running = timer.status === "running";
    return JSON.stringify({
      pageId,
      seq: ++seq,
      state: timer.status,
      accumulatedMs: Math.max(0, Math.round(timer.accumulatedMs)),
      runningForMs: running ? Math.max(0, Math.round(performance.now() - timer.startedAt)) : 0,
      laps: timer.laps.length,
      label: timer.label.trim(),
      compact: useMiniModeStore.getState().mini,
    });
  };
  const send = () => ReportStopwatch(report()).catch(() => {});

  window.velmoDesktop = {
    apply(action) {
      if (!isStopwatchAction(action)) throw new Error(`unknown stopwatch action: ${action}`);
      STOPWATCH_ACTIONS[action]();
      return report();
    },
  };
  const stopTimer = useTimerStore.subscribe((now, before) => {
    if (changed(now, before)) send();
  });
  const stopMini = useMiniModeStore.subscribe((now, before) => {
    if (now.mini !== before.mini) send();
  });
  send();
  return () => {
    stopTimer();
    stopMini();
    delete window.velmoDesktop;
  };
}
