// First: React's scheduler looks for the engine's task primitives as it loads.
import "@/lib/pageImmediate";
import { i18n } from "@lingui/core";
import { I18nProvider } from "@lingui/react";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { LazyMotion, MotionConfig } from "framer-motion";
import { BrowserRouter } from "react-router";
import { AppFrame } from "@/app/AppFrame";
import { useTimerStore } from "@/features/timer/timerStore";
import { startLanguage } from "@/lib/i18n/languageStore";

const loadMotionFeatures = () => import("@/app/motionFeatures").then((m) => m.default);

function renderPage() {
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      {/* Less motion when the desktop asks: no movement in any animation, only fades. */}
      <MotionConfig reducedMotion="user">
        {/* strict: a full `motion` component would bring the whole engine back into the first script. */}
        <LazyMotion features={loadMotionFeatures} strict>
          <I18nProvider i18n={i18n}>
            <BrowserRouter>
              <AppFrame />
            </BrowserRouter>
          </I18nProvider>
        </LazyMotion>
      </MotionConfig>
    </StrictMode>,
  );
}

// The first frame is already in the user's language, and shows a run left by
// a reload or a crash: every view's first render reads it, none shows 00:00.
void startLanguage().then(() => {
  useTimerStore.getState().restore();
  renderPage();
});
