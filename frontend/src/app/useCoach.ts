import { useEffect } from "react";
import { t } from "@lingui/core/macro";
import { toast } from "sonner";
import { useBreakStore } from "@/features/breaks/breakStore";
import { formatGoalAmount, goalCrossing } from "@/features/goals/goalProgress";
import { todayTotalSec, useTodayFocus } from "@/features/goals/todayFocus";
import { planReached } from "@/features/timer/planReached";
import { useTimerStore } from "@/features/timer/timerStore";
import { TakeIdleStretch, WatchIdle, type IdleStretch } from "@/lib/backend";
import { playChime } from "@/lib/coach/chime";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { loadMinute, minute } from "@/lib/coach/minute";
import { formatMinutes } from "@/lib/formats";
import { currentLocale } from "@/lib/i18n/useLocale";
import { handleCoachAction, notify, runCoachAction } from "@/lib/coach/notify";
import { onRunSaved } from "@/lib/coach/runEvents";

const CHECK_MS = 1000;
const IDLE_LOOK_MS = 2000;

function offerToLeaveOut(stretch: IdleStretch, sessionStartUnix: number) {
  const idle = formatMinutes(Math.max(1, Math.round(stretch.lengthMs / minute())), currentLocale());
  toast(t`Idle for ${idle}`, {
    description: t`No input reached the desktop; it still counts, as reading and thinking are focus too.`,
    action: {
      label: t`Leave it out`,
      onClick: () => useTimerStore.getState().leaveOut(stretch.lengthMs, sessionStartUnix),
    },
    duration: 60_000,
  });
}

/**
 * The coach's wiring: the goal and the plan reached while running, the break
 * after a saved run and its end, idle time while running, and the actions
 * that toasts and notifications' buttons trigger. Never starts or stops the
 * stopwatch by itself.
 */
export function useCoach() {
  useEffect(() => {
    void useCoachSettings.getState().hydrate();
    void loadMinute();
    void useTodayFocus.getState().refresh();

    const goalCrossed = goalCrossing();
    const planDone = planReached();
    let watchingIdle = false;
    let lastIdleLook = 0;

    const syncIdleWatch = () => {
      const { status, sessionStartUnix } = useTimerStore.getState();
      const minutes = status === "running" ? useCoachSettings.getState().idleMinutes : 0;
      if (minutes === 0 && !watchingIdle) return; // nothing runs at rest
      watchingIdle = minutes > 0;
      WatchIdle(minutes, sessionStartUnix).catch(() => {});
    };

    const lookForIdle = () => {
      const { sessionStartUnix } = useTimerStore.getState();
      TakeIdleStretch().then((stretch) => stretch && offerToLeaveOut(stretch, sessionStartUnix), () => {});
    };

    const check = () => {
      const timer = useTimerStore.getState();
      const settings = useCoachSettings.getState();
      if (timer.status === "running") {
        const total = todayTotalSec(Math.floor(timer.elapsedMs() / 1000));
        if (goalCrossed(total, settings.dailyGoalMinutes, new Date())) {
          const amount = formatGoalAmount(total, currentLocale());
          notify({ id: "daily-goal", title: t`Daily goal reached`, body: t`${amount} of focus today` });
        }
        if (planDone(timer)) {
          if (settings.sound) playChime();
          const planned = timer.plannedMinutes;
          notify({
            id: "plan",
            title: t`${planned} min of focus done`,
            body: t`The clock keeps counting.`,
            buttons: ["take-break", "keep-going"],
          });
        }
        if (watchingIdle && Date.now() - lastIdleLook >= IDLE_LOOK_MS) {
          lastIdleLook = Date.now();
          lookForIdle();
        }
      }
      const pause = useBreakStore.getState();
      if (pause.endsAt !== 0 && Date.now() >= pause.endsAt) {
        pause.dismiss();
        notify({ id: "break", title: t`Break's over`, body: t`Ready for the next run when you are.` });
      }
    };
    const ticker = setInterval(check, CHECK_MS);

    const stopFollowingTimer = useTimerStore.subscribe((now, before) => {
      if (now.status === before.status) return;
      if (now.status === "running") useBreakStore.getState().dismiss();
      syncIdleWatch();
    });
    const stopFollowingIdleSetting = useCoachSettings.subscribe((now, before) => {
      if (now.idleMinutes !== before.idleMinutes) syncIdleWatch();
    });
    const stopFollowingRuns = onRunSaved((run) => {
      useTodayFocus.getState().addSaved(run.durationSec);
      if (useCoachSettings.getState().suggestBreaks) useBreakStore.getState().begin(run.durationSec);
    });
    const actions = [
      handleCoachAction("take-break", () => {
        const runSec = useTimerStore.getState().elapsedMs() / 1000;
        useTimerStore.getState().reset();
        // With breaks not suggested, asking for one still starts it.
        if (!useCoachSettings.getState().suggestBreaks) useBreakStore.getState().begin(runSec);
      }),
      handleCoachAction("keep-going", () => {}),
      handleCoachAction("toggle", () => useTimerStore.getState().toggle()),
    ];
    const onDesktopAction = (event: Event) => runCoachAction(String((event as CustomEvent).detail));
    window.addEventListener("velmo-action", onDesktopAction);

    return () => {
      clearInterval(ticker);
      stopFollowingTimer();
      stopFollowingIdleSetting();
      stopFollowingRuns();
      for (const stop of actions) stop();
      window.removeEventListener("velmo-action", onDesktopAction);
    };
  }, []);
}
