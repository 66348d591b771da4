import type { ComponentType } from "react";
import { shaderBackdrop } from "@/features/backdrop/BackgroundLayer";
import { loadHistoryAhead } from "@/features/history/historyStore";
import { askStatsAhead } from "@/features/stats/statsAnswers";
import { lazyComponent } from "@/lib/lazyComponent";
import { HomeScreen } from "./HomeScreen";

type ScreenEntry = {
  path: string;
  Screen: ComponentType;
  /** Readies the screen when the user heads for it: its code, its data. */
  prepare(): void;
  /** Shows sessions: loads again when sync merged sessions from another computer. */
  showsSessions?: boolean;
};

const stats = lazyComponent(() => import("./StatisticsScreen").then((m) => m.StatisticsScreen));
const history = lazyComponent(() => import("@/features/history/HistoryScreen").then((m) => m.HistoryScreen));
const settings = lazyComponent(() => import("@/features/settings/SettingsScreen").then((m) => m.SettingsScreen));

const ignoreFailure = (loading: Promise<unknown>) => void loading.catch(() => {});

/**
 * The timer screen comes with the first script; the others are fetched
 * when the user heads for them (the pointer on the pill, a screen's key),
 * not before: a page left on its timer never holds their code.
 */
export const SCREENS: readonly ScreenEntry[] = [
  { path: "/", Screen: HomeScreen, prepare: () => {} },
  {
    path: "/stats",
    Screen: stats.Component,
    showsSessions: true,
    prepare: () => {
      ignoreFailure(stats.preload());
      askStatsAhead();
    },
  },
  {
    path: "/history",
    Screen: history.Component,
    showsSessions: true,
    prepare: () => {
      ignoreFailure(history.preload());
      loadHistoryAhead();
    },
  },
  {
    path: "/settings",
    Screen: settings.Component,
    // A shader may be chosen there: its library too.
    prepare: () => {
      ignoreFailure(settings.preload());
      ignoreFailure(shaderBackdrop.preload());
    },
  },
];

export function prepareScreen(path: string) {
  SCREENS.find((entry) => entry.path === path)?.prepare();
}

/** Fetches every screen's code, so a visit shows at once; settles when done. */
export async function preloadScreens() {
  await Promise.allSettled([stats.preload(), history.preload(), settings.preload()]);
}
