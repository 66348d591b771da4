import { useEffect, useId, useState, type ReactNode } from "react";
import { t } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
import { Switch } from "@/components/ui/switch";
import { WatchIdle } from "@/lib/backend";
import { IDLE_CHOICES, useCoachSettings, type CoachSettings as Settings } from "@/lib/coach/coachSettings";
import { formatHours, formatMinutes } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";

const ROW = "flex items-center justify-between gap-4 rounded-lg bg-black/30 px-4 py-3 backdrop-blur";
const SELECT = "rounded-md border border-white/15 bg-black/40 px-2 py-1 text-sm";

// Off, 1 to 12 hours in half hours; a typed number of minutes is kept as its own choice.
const DAILY_CHOICES = [0, ...Array.from({ length: 23 }, (_, i) => 60 + i * 30)];
const WEEKLY_CHOICES = [0, ...Array.from({ length: 12 }, (_, i) => (i + 1) * 5 * 60)];

// Whole and half hours in hours ("1.5 hr"), a typed goal as it was typed.
const goalName = (minutes: number, locale: string) =>
  minutes === 0 ? t`Off` : minutes % 30 === 0 ? formatHours(minutes / 60, locale) : formatMinutes(minutes, locale);

function Row({ title, detail, control, labelId }: { title: string; detail: string; control: ReactNode; labelId: string }) {
  return (
    <div className={ROW}>
      <div>
        <div id={labelId} className="text-sm font-medium">
          {title}
        </div>
        <div className="text-xs text-white/50">{detail}</div>
      </div>
      {control}
    </div>
  );
}

type GoalKey = "dailyGoalMinutes" | "weeklyGoalMinutes";

function GoalChoice({ goal, choices, labelId }: { goal: GoalKey; choices: number[]; labelId: string }) {
  const value = useCoachSettings((s) => s[goal]);
  const set = useCoachSettings((s) => s.set);
  const locale = useLocale();
  const { t } = useLingui();
  const listed = choices.includes(value) ? choices : [...choices, value].sort((a, b) => a - b);
  return (
    <div className="flex items-center gap-2">
      <select aria-labelledby={labelId} className={SELECT} value={value} onChange={(e) => set(goal, Number(e.target.value))}>
        {listed.map((minutes) => (
          <option key={minutes} value={minutes} className="bg-neutral-900">
            {goalName(minutes, locale)}
          </option>
        ))}
      </select>
      <input
        type="number"
        aria-label={goal === "dailyGoalMinutes" ? t`Daily goal in minutes` : t`Weekly goal in minutes`}
        placeholder={t`min`}
        min={0}
        max={goal === "dailyGoalMinutes" ? 1440 : 10080}
        className={`${SELECT} w-20`}
        onKeyDown={(e) => e.key === "Enter" && e.currentTarget.blur()}
        onBlur={(e) => {
          const minutes = Math.round(Number(e.currentTarget.value));
          if (e.currentTarget.value !== "" && minutes >= 0 && minutes <= Number(e.currentTarget.max)) set(goal, minutes);
          e.currentTarget.value = "";
        }}
      />
    </div>
  );
}

function Flag({ setting, title, detail }: { setting: "sound" | "suggestBreaks" | "notifications"; title: string; detail: string }) {
  const on = useCoachSettings((s) => s[setting]);
  const set = useCoachSettings((s) => s.set);
  const labelId = useId();
  return (
    <Row
      title={title}
      detail={detail}
      labelId={labelId}
      control={<Switch aria-labelledby={labelId} checked={on} onCheckedChange={(value) => set(setting, value)} />}
    />
  );
}

/** Whether the desktop tells idle time here; asked once. */
function useIdleAvailable() {
  const [available, setAvailable] = useState<boolean | undefined>(undefined);
  useEffect(() => {
    let live = true;
    // 0 minutes only asks; it starts nothing.
    WatchIdle(0, 0).then(
      (answer) => live && setAvailable(answer),
      () => live && setAvailable(false),
    );
    return () => {
      live = false;
    };
  }, []);
  return available;
}

function IdleChoice() {
  const minutes = useCoachSettings((s) => s.idleMinutes);
  const set = useCoachSettings((s) => s.set);
  const available = useIdleAvailable();
  const labelId = useId();
  const locale = useLocale();
  const { t } = useLingui();
  return (
    <Row
      title={t`Ask about idle time`}
      detail={
        available === false
          ? t`Not available here: the desktop does not tell how long it has been without input.`
          : t`After this long without input while the stopwatch runs, offer to leave that time out.`
      }
      labelId={labelId}
      control={
        <select
          aria-labelledby={labelId}
          className={SELECT}
          disabled={available === false}
          value={minutes}
          onChange={(e) => set("idleMinutes", Number(e.target.value) as Settings["idleMinutes"])}
        >
          {IDLE_CHOICES.map((choice) => (
            <option key={choice} value={choice} className="bg-neutral-900">
              {choice === 0 ? t`Off` : formatMinutes(choice, locale)}
            </option>
          ))}
        </select>
      }
    />
  );
}

/** The Goals section and the coach's switches, written through at once. */
export function CoachSettings() {
  const dailyId = useId();
  const weeklyId = useId();
  const { t } = useLingui();
  return (
    <>
      <section className="space-y-3">
        <h2 className="text-lg font-medium">
          <Trans>Goals</Trans>
        </h2>
        <Row
          title={t`Daily goal`}
          detail={t`One goal: changing it judges past days by the new one too.`}
          labelId={dailyId}
          control={<GoalChoice goal="dailyGoalMinutes" choices={DAILY_CHOICES} labelId={dailyId} />}
        />
        <Row
          title={t`Weekly goal`}
          detail={t`Focus time to reach from Monday to Sunday.`}
          labelId={weeklyId}
          control={<GoalChoice goal="weeklyGoalMinutes" choices={WEEKLY_CHOICES} labelId={weeklyId} />}
        />
      </section>
      <section className="space-y-3">
        <h2 className="text-lg font-medium">
          <Trans>Coach</Trans>
        </h2>
        <Flag setting="sound" title={t`Sound`} detail={t`A soft chime when a run reaches its plan`} />
        <Flag
          setting="suggestBreaks"
          title={t`Suggest breaks`}
          detail={t`After a saved run, count down a break of a fifth of it`}
        />
        <Flag
          setting="notifications"
          title={t`Notifications`}
          detail={t`On the desktop while the window is not in front`}
        />
        <IdleChoice />
      </section>
    </>
  );
}
