import type { TimerState } from "./timerStore";

/**
 * Watches a run for the moment it reaches its plan: true once per run and
 * plan, at the first look at or past it. A pause before it and a resume
 * change nothing; a changed plan is a new one to reach.
 */
export function planReached() {
  let told = "";
  return (run: Pick<TimerState, "status" | "sessionStartUnix" | "plannedMinutes" | "elapsedMs" | "plannedMs">) => {
    const planned = run.plannedMs();
    if (run.status === "idle" || planned <= 0 || run.elapsedMs() < planned) return false;
    const key = `${run.sessionStartUnix}/${run.plannedMinutes}`;
    if (key === told) return false;
    told = key;
    return true;
  };
}
