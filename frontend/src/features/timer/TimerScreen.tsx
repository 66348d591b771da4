import type { ReactNode } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { AnimatePresence, m } from "framer-motion";
import { Flag, Minimize2, Pause, Play, RotateCcw } from "lucide-react";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { formatClock } from "@/lib/formats";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { usePrefersReducedMotion } from "@/lib/usePrefersReducedMotion";
import { textShadowCss, type TextShadow } from "./ClockShadow";
import { ClockText } from "./ClockText";
import { ControlButton } from "./ControlButton";
import { LabelField } from "./LabelField";
import { Overtime, PlanField } from "./PlanField";
import { RollingDigits } from "./RollingDigits";
import type { Lap } from "./timerRecord";
import { useTimerStore } from "./timerStore";
import { useClockText } from "./useClockText";
import { useRunSeconds } from "./useRunSeconds";
import { useTimeOfDay } from "./useTimeOfDay";

function TimeOfDay() {
  const text = useTimeOfDay();
  return (
    <div className="absolute inset-x-0 top-6 text-center text-lg font-medium tracking-wide text-white/70">
      {text}
    </div>
  );
}

// The same shadow as a drop-shadow filter of the text, cast by the glyphs alone.
const CLOCK_SHADOW: TextShadow = { offsetY: 25, blur: 25, color: "rgb(0 0 0 / 0.15)" };

/**
 * The clock's entrance. It renders once: the face below renders every
 * second, and re-rendering a motion component that often costs the web
 * process memory it keeps.
 */
function Clock() {
  return (
    <m.div
      initial={{ opacity: 0, scale: 0.96 }}
      animate={{ opacity: 1, scale: 1 }}
      transition={{ duration: 0.4, ease: "easeOut" }}
    >
      <ClockFace />
    </m.div>
  );
}

function ClockFace() {
  const text = useClockText();
  const animationOn = useAppearanceStore((s) => s.timerAnimation);
  const reduceMotion = usePrefersReducedMotion();
  // The desktop's wish for less motion overrides the stored switch without changing it.
  const rolling = animationOn && !reduceMotion;
  return (
    <div
      role="timer"
      aria-label={text}
      // The text casts the shadow (on canvases while it rolls), not a filter
      // on this box: a filter would blur the whole clock again on every
      // frame of a roll.
      className="select-none font-mono font-semibold leading-none tracking-tight tabular-nums text-[clamp(5rem,22vw,20rem)]"
      style={rolling ? undefined : { textShadow: textShadowCss(CLOCK_SHADOW) }}
    >
      {rolling ? <RollingDigits value={text} shadow={CLOCK_SHADOW} /> : <ClockText text={text} />}
    </div>
  );
}

function Controls() {
  const status = useTimerStore((s) => s.status);
  const toggle = useTimerStore((s) => s.toggle);
  const lap = useTimerStore((s) => s.lap);
  const reset = useTimerStore((s) => s.reset);
  const toggleMini = useMiniModeStore((s) => s.toggleMini);
  const { t } = useLingui();
  const idle = status === "idle";
  return (
    <div className="flex items-center gap-4">
      <ControlButton
        primary
        onClick={toggle}
        label={status === "running" ? t`Pause` : t`Start`}
        title={t`Play / pause (Space)`}
      >
        {status === "running" ? <Pause className="size-7" /> : <Play className="size-7" />}
      </ControlButton>
      <ControlButton onClick={lap} disabled={idle} title={t`Lap (L)`}>
        <Flag className="size-5" />
      </ControlButton>
      <ControlButton onClick={reset} disabled={idle} title={t`Reset (R)`}>
        <RotateCcw className="size-5" />
      </ControlButton>
      <ControlButton onClick={toggleMini} title={t`Mini timer (M)`}>
        <Minimize2 className="size-5" />
      </ControlButton>
    </div>
  );
}

function LapRow({ lap, previousMs }: { lap: Lap; previousMs: number }) {
  const { index } = lap;
  return (
    <m.li
      className="flex justify-between py-1 text-white/80"
      initial={{ opacity: 0, y: -6 }}
      animate={{ opacity: 1, y: 0 }}
    >
      <span>
        <Trans>Lap {index}</Trans>
      </span>
      <span className="font-mono tabular-nums">+{formatClock(lap.elapsedMs - previousMs)}</span>
      <span className="font-mono tabular-nums text-white/50">{formatClock(lap.elapsedMs)}</span>
    </m.li>
  );
}

function LapList() {
  const laps = useTimerStore((s) => s.laps);
  const { t } = useLingui();
  if (laps.length === 0) return null;
  return (
    <ol aria-label={t`Laps`} className="max-h-40 w-72 overflow-y-auto rounded-lg bg-black/30 p-3 text-sm backdrop-blur">
      {/* initial={false}: rows already there when the box appears do not slide in. */}
      <AnimatePresence initial={false}>
        {laps
          .map((lap, i) => <LapRow key={lap.index} lap={lap} previousMs={i > 0 ? laps[i - 1].elapsedMs : 0} />)
          .reverse()}
      </AnimatePresence>
    </ol>
  );
}

/** Quiet lines under the clock: the time over the plan, and what the app adds (today's goal). */
function UnderClock({ extra }: { extra?: (runSec: number) => ReactNode }) {
  const runSec = useRunSeconds();
  return (
    <>
      <Overtime runSec={runSec} />
      {extra?.(runSec)}
    </>
  );
}

type TimerScreenProps = {
  /** More quiet lines under the clock, from the run's whole seconds. */
  underClock?: (runSec: number) => ReactNode;
  /** Shown below the controls instead of nothing (a break's countdown). */
  aside?: ReactNode;
};

export function TimerScreen({ underClock, aside }: TimerScreenProps = {}) {
  return (
    <div className="flex min-h-screen flex-col items-center justify-center gap-14 px-6 text-white">
      <TimeOfDay />
      <Clock />
      <UnderClock extra={underClock} />
      <Controls />
      <div className="flex items-center gap-2">
        <LabelField />
        <PlanField />
      </div>
      {aside}
      <LapList />
      {/* Placed by its own insets: placed where the column would put it, it was
          painted again with every change of the clock above. */}
      <p className="absolute inset-x-0 bottom-5 px-6 text-center text-xs text-white/40">
        <Trans>Space play/pause · R reset · L lap · P plan · M mini · S stats · H history · F fullscreen</Trans>
      </p>
    </div>
  );
}
