// First: React's scheduler looks for the engine's task primitives as it loads.
import "@/lib/pageImmediate";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { LazyMotion, MotionConfig } from "framer-motion";
import { BrowserRouter } from "react-router";
import { AppFrame } from "@/app/AppFrame";
import "@/styles/index.css";

const loadMotionFeatures = () => import("@/app/motionFeatures").then((m) => m.default);

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    {/* Less motion when the desktop asks: no movement in any animation, only fades. */}
    <MotionConfig reducedMotion="user">
      {/* strict: a full `motion` component would bring the whole engine back into the first script. */}
      <LazyMotion features={loadMotionFeatures} strict>
        <BrowserRouter>
          <AppFrame />
        </BrowserRouter>
      </LazyMotion>
    </MotionConfig>
  </StrictMode>,
);
