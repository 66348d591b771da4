import { useEffect, useState } from "react";
import { formatClock } from "@/lib/formats";
import { useTimerStore } from "./timerStore";

const TICK_MS = 250;

const readClockText = () => formatClock(useTimerStore.getState().elapsedMs());

/**
 * The stopwatch text. It is read again on every change of the stopwatch and
 * four times a second while running, but the calling view renders only when
 * the text itself changes: once a second, not on every tick.
 */
export function useClockText() {
  const running = useTimerStore((s) => s.status === "running");
  const [text, setText] = useState(readClockText);
  useEffect(() => {
    const update = () => setText(readClockText());
    update();
    const unsubscribe = useTimerStore.subscribe(update);
    const ticker = running ? setInterval(update, TICK_MS) : undefined;
    return () => {
      clearInterval(ticker);
      unsubscribe();
    };
  }, [running]);
  return text;
}
