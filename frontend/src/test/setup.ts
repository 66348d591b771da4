import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { resetAppearanceStore } from "@/features/appearance/appearanceStore";
import { resetMiniModeStore } from "@/features/mini/miniModeStore";
import { resetTimerStore } from "@/features/timer/timerStore";

// Every test starts from a fresh page: nothing mounted, the page-wide stores
// at their initial state, empty local storage and the real clock.
afterEach(() => {
  cleanup();
  resetTimerStore();
  resetMiniModeStore();
  resetAppearanceStore();
  localStorage.clear();
  vi.useRealTimers();
});
