import { formatClock } from "@/lib/formats";
import { useTimerStore } from "./timerStore";
import { useRunReading } from "./useRunReading";

const readClockText = () => formatClock(useTimerStore.getState().elapsedMs());

/** The stopwatch text: the calling view renders once a second, not on every tick. */
export const useClockText = () => useRunReading(readClockText);
