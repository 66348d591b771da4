import { useEffect, useState } from "react";
import { useTimerStore } from "./timerStore";

const readSeconds = () => Math.floor(useTimerStore.getState().elapsedMs() / 1000);

/** The run's whole seconds: renders the caller once a second while running, not on every tick. */
export function useRunSeconds() {
  const running = useTimerStore((s) => s.status === "running");
  const [seconds, setSeconds] = useState(readSeconds);
  useEffect(() => {
    const update = () => setSeconds(readSeconds());
    update();
    const unsubscribe = useTimerStore.subscribe(update);
    const ticker = running ? setInterval(update, 250) : undefined;
    return () => {
      clearInterval(ticker);
      unsubscribe();
    };
  }, [running]);
  return seconds;
}
