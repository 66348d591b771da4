import { useLingui } from "@lingui/react/macro";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { useLocale } from "@/lib/i18n/useLocale";
import { goalProgressText } from "./goalProgress";
import { focusWithRun, todayTotalSec, useTodayFocus } from "./todayFocus";

/** Today's and this week's progress under the clock, quietly; each only with its goal set. */
export function GoalProgress({ runSec }: { runSec: number }) {
  const goalMinutes = useCoachSettings((s) => s.dailyGoalMinutes);
  const weeklyGoalMinutes = useCoachSettings((s) => s.weeklyGoalMinutes);
  useTodayFocus((s) => s.storedSec);
  useTodayFocus((s) => s.weekStoredSec);
  const locale = useLocale();
  if (goalMinutes <= 0 && weeklyGoalMinutes <= 0) return null;
  const { todaySec, weekSec } = focusWithRun(runSec);
  const parts = [
    goalMinutes > 0 && goalProgressText(todaySec, goalMinutes, locale),
    weeklyGoalMinutes > 0 && goalProgressText(weekSec, weeklyGoalMinutes, locale, "week"),
  ];
  return <p className="-mt-10 text-sm text-white/50">{parts.filter(Boolean).join(" · ")}</p>;
}

/** The compact strip's thin progress line along its bottom edge. */
export function GoalLine({ runSec }: { runSec: number }) {
  const goalMinutes = useCoachSettings((s) => s.dailyGoalMinutes);
  useTodayFocus((s) => s.storedSec);
  const { t } = useLingui();
  if (goalMinutes <= 0) return null;
  const share = Math.min(1, todayTotalSec(runSec) / (goalMinutes * 60));
  return (
    <div
      role="progressbar"
      aria-label={t`Daily goal`}
      aria-valuenow={Math.round(share * 100)}
      className="absolute inset-x-0 bottom-0 h-0.5 bg-white/10"
    >
      <div className="h-full bg-emerald-400/80" style={{ width: `${share * 100}%` }} />
    </div>
  );
}
