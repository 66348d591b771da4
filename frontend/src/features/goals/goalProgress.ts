import { t } from "@lingui/core/macro";
import { dateKey, formatMinutes } from "@/lib/formats";

/** Focus towards a goal, in whole minutes reached: "2 hr 10 min". */
export const formatGoalAmount = (seconds: number, locale: string) => formatMinutes(Math.floor(seconds / 60), locale);

/** "2 hr 10 min of 4 hr today", "12 hr of 20 hr this week". */
export function goalProgressText(focusSec: number, goalMinutes: number, locale: string, span: "today" | "week" = "today") {
  const done = formatGoalAmount(focusSec, locale);
  const goal = formatGoalAmount(goalMinutes * 60, locale);
  return span === "today" ? t`${done} of ${goal} today` : t`${done} of ${goal} this week`;
}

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
