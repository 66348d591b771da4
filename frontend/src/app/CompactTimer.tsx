import { useLingui } from "@lingui/react/macro";
import { m } from "framer-motion";
import { Maximize2, Pause, Play } from "lucide-react";
import { BackgroundLayer } from "@/features/backdrop/BackgroundLayer";
import { GoalLine } from "@/features/goals/GoalProgress";
import { useRunSeconds } from "@/features/timer/useRunSeconds";
import { ClockText } from "@/features/timer/ClockText";
import { useClockText } from "@/features/timer/useClockText";
import { useTimerStore } from "@/features/timer/timerStore";
import { useMiniModeStore } from "@/lib/miniModeStore";

function CompactGoalLine() {
  return <GoalLine runSec={useRunSeconds()} />;
}

function CompactClock() {
  return (
    <div className="font-mono text-4xl font-semibold tabular-nums drop-shadow-lg">
      <ClockText text={useClockText()} />
    </div>
  );
}

/**
 * The whole page in compact mode. The root is the window's drag handle
 * (the shell reads the inherited `--velmo-drag`); the buttons opt out.
 */
export function CompactTimer() {
  const running = useTimerStore((s) => s.status === "running");
  const toggle = useTimerStore((s) => s.toggle);
  const toggleMini = useMiniModeStore((s) => s.toggleMini);
  const { t } = useLingui();
  return (
    <m.div
      data-testid="compact-timer"
      className="flex h-screen items-center justify-between gap-3 px-5 text-white [--velmo-drag:drag]"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
    >
      <BackgroundLayer />
      <CompactClock />
      <CompactGoalLine />
      <div className="flex gap-1 [--velmo-drag:no-drag]">
        <button
          type="button"
          aria-label={running ? t`Pause` : t`Start`}
          onClick={toggle}
          className="flex size-10 items-center justify-center rounded-full bg-white text-black hover:bg-white/90"
        >
          {running ? <Pause className="size-5" /> : <Play className="size-5" />}
        </button>
        <button
          type="button"
          title={t`Expand (M)`}
          onClick={toggleMini}
          className="flex size-10 items-center justify-center rounded-full text-white/70 hover:bg-white/10"
        >
          <Maximize2 className="size-4" />
        </button>
      </div>
    </m.div>
  );
}
