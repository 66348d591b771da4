import "@testing-library/jest-dom/vitest";
import { i18n } from "@lingui/core";
import { cleanup } from "@testing-library/react";
import { toast } from "sonner";
import { afterAll, afterEach, vi } from "vitest";
import { resetBreakStore } from "@/features/breaks/breakStore";
import { resetHistoryStore } from "@/features/history/historyStore";
import { resetReportRange } from "@/features/reports/reportRangeStore";
import { resetTimerStore } from "@/features/timer/timerStore";
import { resetAppearanceStore } from "@/lib/appearance/appearanceStore";
import { resetLanguageStore } from "@/lib/i18n/languageStore";
import { messages as english } from "@/lib/i18n/locales/en.po";
import { resetCoachSettings } from "@/lib/coach/coachSettings";
import { resetMiniModeStore } from "@/lib/miniModeStore";

// Every test starts from a fresh page in English: nothing mounted, the
// page-wide stores at their initial state, no toasts, empty local storage and
// the real clock.
function speakEnglish() {
  resetLanguageStore();
  i18n.loadAndActivate({ locale: "en", locales: ["en"], messages: english });
  document.documentElement.lang = "en";
}

speakEnglish();
afterEach(() => {
  cleanup();
  toast.dismiss();
  resetTimerStore();
  resetMiniModeStore();
  resetAppearanceStore();
  resetHistoryStore();
  resetReportRange();
  resetBreakStore();
  resetCoachSettings();
  speakEnglish();
  localStorage.clear();
  vi.useRealTimers();
});

// A toast that closed late in a file's last test removes itself 200 ms on;
// torn down before then, the page would no longer have a window for it.
afterAll(() => new Promise((resolve) => setTimeout(resolve, 300)));

// jsdom draws on no canvas and logs as much on every getContext; the page
// already copes with a canvas that gives no context.
HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;

// jsdom loads no pictures; each decodes at once, as one already in the cache.
HTMLImageElement.prototype.decode = () => Promise.resolve();
