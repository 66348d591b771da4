import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { MotionConfig } from "framer-motion";
import { BrowserRouter } from "react-router";
import { AppFrame } from "@/app/AppFrame";
import "@/styles/index.css";

document.documentElement.classList.add("dark");

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    {/* Less motion when the desktop asks: no movement in any animation, only fades. */}
    <MotionConfig reducedMotion="user">
      <BrowserRouter>
        <AppFrame />
      </BrowserRouter>
    </MotionConfig>
  </StrictMode>,
);
