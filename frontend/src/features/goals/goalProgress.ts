import { dateKey } from "@/lib/formats";

/** "2 h 10 m" style, whole minutes. */
export function formatGoalAmount(seconds: number): string {
  const minutes = Math.floor(seconds / 60);
  const hours = Math.floor(minutes / 60);
  if (hours === 0) return `${minutes} m`;
  return minutes % 60 === 0 ? `${hours} h` : `${hours} h ${minutes % 60} m`;
}

/** "2 h 10 m of 4 h today", "12 h of 20 h this week". */
export const goalProgressText = (focusSec: number, goalMinutes: number, span: "today" | "this week" = "today") =>
  `${formatGoalAmount(focusSec)} of ${formatGoalAmount(goalMinutes * 60)} ${span}`;

/**
 * Watches today's running total for the moment it reaches the goal: true
 * once per local day, at the first look at or past the goal after a look
 * below it (a day already past the goal at the first look is not news).
 */
export function goalCrossing() {
  let day = "";
  let below = false;
  let told = "";
  return (totalSec: number, goalMinutes: number, now: Date): boolean => {
    const today = dateKey(now);
    if (today !== day) {
      day = today;
      below = false;
    }
    if (goalMinutes <= 0) return false;
    if (totalSec < goalMinutes * 60) {
      below = true;
      return false;
    }
    if (!below || told === today) return false;
    told = today;
    return true;
  };
}
