import { AnimatePresence, motion } from "framer-motion";
import { Route, Routes, type Location } from "react-router";
import { ErrorBoundary } from "@/components/ErrorBoundary";
import { HistoryScreen } from "@/features/history/HistoryScreen";
import { SettingsScreen } from "@/features/settings/SettingsScreen";
import { StatsScreen } from "@/features/stats/StatsScreen";
import { TimerScreen } from "@/features/timer/TimerScreen";
import { usePrefersReducedMotion } from "@/lib/usePrefersReducedMotion";

const SCREENS = [
  { path: "/", Screen: TimerScreen },
  { path: "/stats", Screen: StatsScreen },
  { path: "/history", Screen: HistoryScreen },
  { path: "/settings", Screen: SettingsScreen },
] as const;

/**
 * The routed screen with a fade-and-rise between paths, or a plain switch
 * when the desktop asks for less motion. Each screen keeps the location it
 * was rendered with, so a leaving screen still shows its own route while it
 * fades out.
 */
export function ScreenArea({ location }: { location: Location }) {
  const reduceMotion = usePrefersReducedMotion();
  const screens = (
    <Routes location={location}>
      {SCREENS.map(({ path, Screen }) => (
        <Route
          key={path}
          path={path}
          element={
            // A screen that throws shows a reload offer; the navigation stays
            // usable. Keyed by path: the routes share one place in the tree,
            // and a screen must not inherit another's failed boundary.
            <ErrorBoundary key={path}>
              <Screen />
            </ErrorBoundary>
          }
        />
      ))}
    </Routes>
  );
  if (reduceMotion) return screens;
  return (
    <AnimatePresence mode="wait">
      <motion.div
        key={location.pathname}
        initial={{ opacity: 0, y: 8 }}
        animate={{ opacity: 1, y: 0 }}
        exit={{ opacity: 0, y: -8 }}
        transition={{ duration: 0.25, ease: "easeOut" }}
      >
        {screens}
      </motion.div>
    </AnimatePresence>
  );
}
