import { AnimatePresence, motion } from "framer-motion";
import { Route, Routes, type Location } from "react-router";
import { SettingsScreen } from "@/features/settings/SettingsScreen";
import { StatsScreen } from "@/features/stats/StatsScreen";
import { TimerScreen } from "@/features/timer/TimerScreen";

/**
 * The routed screen with a fade-and-rise between paths. Each screen keeps
 * the location it was rendered with, so a leaving screen still shows its
 * own route while it fades out.
 */
export function ScreenArea({ location }: { location: Location }) {
  return (
    <AnimatePresence mode="wait">
      <motion.div
        key={location.pathname}
        initial={{ opacity: 0, y: 8 }}
        animate={{ opacity: 1, y: 0 }}
        exit={{ opacity: 0, y: -8 }}
        transition={{ duration: 0.25, ease: "easeOut" }}
      >
        <Routes location={location}>
          <Route path="/" element={<TimerScreen />} />
          <Route path="/stats" element={<StatsScreen />} />
          <Route path="/settings" element={<SettingsScreen />} />
        </Routes>
      </motion.div>
    </AnimatePresence>
  );
}
