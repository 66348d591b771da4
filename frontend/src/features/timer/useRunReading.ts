import { useEffect, useState } from "react";
import { useTimerStore } from "./timerStore";

const TICK_MS = 250;

/**
 * A value read from the stopwatch. It is read again on every change of the
 * stopwatch and four times a second while running, but the calling view
 * renders only when the value itself changes.
 */
export function useRunReading<T>(read: () => T): T {
  const running = useTimerStore((s) => s.status === "running");
  const [value, setValue] = useState(read);
  useEffect(() => {
    const update = () => setValue(read());
    update();
    const unsubscribe = useTimerStore.subscribe(update);
    const ticker = running ? setInterval(update, TICK_MS) : undefined;
    return () => {
      clearInterval(ticker);
      unsubscribe();
    };
  }, [running, read]);
  return value;
}
