import { formatClock } from "@/lib/formats";
import { useTicker } from "./useTicker";
import { useTimerStore } from "./timerStore";

/**
 * The stopwatch text, redrawn four times a second while running. Kept to
 * the clock's own component so the ticks redraw nothing around it.
 */
export function useClockText() {
  const timer = useTimerStore();
  useTicker(timer.status === "running");
  return formatClock(timer.elapsedMs());
}
