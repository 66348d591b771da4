import { useEffect } from "react";
import { useLocation } from "react-router";
import { BackgroundLayer } from "@/features/backdrop/BackgroundLayer";
import { flushOutbox, hasUnsavedSessions } from "@/features/timer/sessionOutbox";
import { useTimerStore } from "@/features/timer/timerStore";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { onCallSucceeded } from "@/lib/backend";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { AppToaster } from "./AppToaster";
import { CompactTimer } from "./CompactTimer";
import { linkDesktop } from "./desktopLink";
import { NavigationPill } from "./NavigationPill";
import { announceRecovery } from "./recoveryNotice";
import { ScreenArea } from "./ScreenArea";
import { useCoach } from "./useCoach";
import { useShortcuts } from "./useShortcuts";

const persistTimer = () => useTimerStore.getState().persist();

/**
 * The page's root. It reads only the compact flag, the location and the
 * unchanging `hydrate`, so stopwatch ticks never redraw it.
 */
export function AppFrame() {
  // First, so the keys work in both layouts.
  useShortcuts();
  useCoach();
  const hydrate = useAppearanceStore((s) => s.hydrate);
  const mini = useMiniModeStore((s) => s.mini);
  const location = useLocation();

  useEffect(() => {
    void hydrate();
    // The run left unfinished was restored before the page rendered, so the
    // first report shows it.
    const unlinkDesktop = linkDesktop();
    // A run that could not be saved is sent again now, and after any call
    // that shows the back end answering again.
    void flushOutbox();
    void announceRecovery();
    const stopRetrying = onCallSucceeded(() => {
      if (hasUnsavedSessions()) void flushOutbox();
    });
    // Both: pagehide is the one every way of tearing the page down fires.
    window.addEventListener("beforeunload", persistTimer);
    window.addEventListener("pagehide", persistTimer);
    return () => {
      unlinkDesktop();
      stopRetrying();
      window.removeEventListener("beforeunload", persistTimer);
      window.removeEventListener("pagehide", persistTimer);
    };
  }, [hydrate]);

  if (mini) return <CompactTimer />;
  return (
    <>
      <BackgroundLayer />
      <NavigationPill />
      <ScreenArea location={location} />
      <AppToaster />
    </>
  );
}
