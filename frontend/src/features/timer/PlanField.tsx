import { useId, useState } from "react";
import { useLingui } from "@lingui/react/macro";
import { minute } from "@/lib/coach/minute";
import { formatClock } from "@/lib/formats";
import { PLAN_CHOICES, useTimerStore } from "./timerStore";

/** The run's planned length beside the label: off, 25, 50, 90 or typed minutes (P cycles). */
export function PlanField() {
  const planned = useTimerStore((s) => s.plannedMinutes);
  const setPlan = useTimerStore((s) => s.setPlan);
  const [typing, setTyping] = useState(false);
  const typedId = useId();
  const { t } = useLingui();
  const planName = (minutes: number) => (minutes === 0 ? t`No plan` : t`${minutes} min`);
  const standard = (PLAN_CHOICES as readonly number[]).includes(planned);
  const fieldClass =
    "rounded-full border border-transparent bg-transparent px-3 py-1.5 text-sm text-white/70 transition hover:bg-white/5 focus:border-white/15 focus:bg-black/30";
  if (typing) {
    return (
      <input
        id={typedId}
        type="number"
        aria-label={t`Planned minutes`}
        min={1}
        max={600}
        ref={(field) => field?.focus()}
        defaultValue={planned || ""}
        className={`${fieldClass} w-24 text-center`}
        onKeyDown={(event) => {
          if (event.key === "Enter" || event.key === "Escape") event.currentTarget.blur();
        }}
        onBlur={(event) => {
          const minutes = Math.round(Number(event.currentTarget.value));
          if (Number.isFinite(minutes) && minutes >= 1 && minutes <= 600) setPlan(minutes);
          setTyping(false);
        }}
      />
    );
  }
  return (
    <select
      aria-label={t`Planned length (P)`}
      value={standard ? String(planned) : "typed"}
      onChange={(event) => {
        if (event.target.value === "other") setTyping(true);
        else setPlan(Number(event.target.value));
      }}
      className={`${fieldClass} appearance-none text-center`}
    >
      {PLAN_CHOICES.map((minutes) => (
        <option key={minutes} value={minutes} className="bg-neutral-900">
          {planName(minutes)}
        </option>
      ))}
      {!standard && (
        <option value="typed" className="bg-neutral-900">
          {planName(planned)}
        </option>
      )}
      <option value="other" className="bg-neutral-900">
        {t`Other…`}
      </option>
    </select>
  );
}

/** Past the plan, the time over it, quietly: "+3:12". */
export function Overtime({ runSec }: { runSec: number }) {
  const plannedMs = useTimerStore((s) => s.plannedMinutes) * minute();
  const { t } = useLingui();
  if (plannedMs <= 0 || runSec * 1000 < plannedMs) return null;
  return (
    <p aria-label={t`Over the plan`} className="-mt-10 font-mono text-sm tabular-nums text-white/50">
      +{formatClock(runSec * 1000 - plannedMs)}
    </p>
  );
}
