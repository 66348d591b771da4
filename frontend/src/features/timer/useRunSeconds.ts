import { useTimerStore } from "./timerStore";
import { useRunReading } from "./useRunReading";

const readSeconds = () => Math.floor(useTimerStore.getState().elapsedMs() / 1000);

/** The run's whole seconds: renders the caller once a second while running. */
export const useRunSeconds = () => useRunReading(readSeconds);
