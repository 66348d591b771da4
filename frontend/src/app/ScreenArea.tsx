import { Suspense, useState, type ReactNode } from "react";
import { AnimatePresence, m, useIsPresent } from "framer-motion";
import { Route, Routes, type Location } from "react-router";
import { ErrorBoundary } from "@/components/ErrorBoundary";
import { usePrefersReducedMotion } from "@/lib/usePrefersReducedMotion";
import { useSyncRevision } from "@/lib/useSyncRevision";
import { SCREENS } from "./screens";

/**
 * A screen fading and rising in, or out. While it moves it is marked
 * `data-screen-moving`, which takes the blur and the shadow off its glass
 * (see index.css): both are costly to draw while the screen moves.
 */
function MovingScreen({ children }: { children: ReactNode }) {
  const present = useIsPresent();
  const [arrived, setArrived] = useState(false);
  return (
    <m.div
      data-screen-moving={!arrived || !present ? "" : undefined}
      initial={{ opacity: 0, y: 8 }}
      animate={{ opacity: 1, y: 0 }}
      exit={{ opacity: 0, y: -8 }}
      transition={{ duration: 0.25, ease: "easeOut" }}
      onAnimationComplete={() => setArrived(true)}
    >
      {children}
    </m.div>
  );
}

/**
 * The routed screen with a fade-and-rise between paths, or a plain switch
 * when the desktop asks for less motion. Each screen keeps the location it
 * was rendered with, so a leaving screen still shows its own route while it
 * fades out.
 */
export function ScreenArea({ location }: { location: Location }) {
  const reduceMotion = usePrefersReducedMotion();
  const syncRevision = useSyncRevision();
  const screens = (
    <Routes location={location}>
      {SCREENS.map(({ path, Screen, showsSessions }) => (
        <Route
          key={path}
          path={path}
          element={
            // A screen that throws shows a reload offer; the navigation stays
            // usable. Keyed by path: the routes share one place in the tree,
            // and a screen must not inherit another's failed boundary.
            <ErrorBoundary key={path}>
              {/* A screen whose code is still on its way shows nothing yet. */}
              <Suspense fallback={null}>
                <Screen key={showsSessions ? syncRevision : undefined} />
              </Suspense>
            </ErrorBoundary>
          }
        />
      ))}
    </Routes>
  );
  if (reduceMotion) return screens;
  return (
    <AnimatePresence mode="wait">
      <MovingScreen key={location.pathname}>{screens}</MovingScreen>
    </AnimatePresence>
  );
}
