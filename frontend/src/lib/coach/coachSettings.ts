import { create } from "zustand";
import { GetSettings } from "@/lib/backend";
import { writeSetting } from "@/lib/appearance/writeSetting";

/** The coach's settings, under these keys in the settings table. */
export type CoachSettings = {
  /** 0 is off. */
  dailyGoalMinutes: number;
  /** 0 is off. */
  weeklyGoalMinutes: number;
  sound: boolean;
  suggestBreaks: boolean;
  /** Minutes without input before the time counts as idle; 0 is off. */
  idleMinutes: number;
  notifications: boolean;
};

export const DEFAULT_COACH_SETTINGS: CoachSettings = {
  dailyGoalMinutes: 0,
  weeklyGoalMinutes: 0,
  sound: true,
  suggestBreaks: true,
  idleMinutes: 15,
  notifications: true,
};

/** The longest goal a day (or a week) can hold, in minutes. */
const MAX_GOAL_MINUTES = { dailyGoalMinutes: 24 * 60, weeklyGoalMinutes: 7 * 24 * 60 } as const;
export const IDLE_CHOICES = [0, 5, 10, 15, 30, 60] as const;

const isWholeMinutes = (value: unknown, max: number): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= max;

/** Each stored member checked on its own; a bad one falls back to its default. */
export function readCoachSettings(settings: unknown): CoachSettings {
  const stored = typeof settings === "object" && settings !== null ? (settings as Record<string, unknown>) : {};
  const flag = (key: "sound" | "suggestBreaks" | "notifications") =>
    typeof stored[key] === "boolean" ? stored[key] : DEFAULT_COACH_SETTINGS[key];
  const goal = (key: keyof typeof MAX_GOAL_MINUTES) =>
    isWholeMinutes(stored[key], MAX_GOAL_MINUTES[key]) ? stored[key] : DEFAULT_COACH_SETTINGS[key];
  const idle = stored.idleMinutes;
  return {
    dailyGoalMinutes: goal("dailyGoalMinutes"),
    weeklyGoalMinutes: goal("weeklyGoalMinutes"),
    sound: flag("sound"),
    suggestBreaks: flag("suggestBreaks"),
    idleMinutes: (IDLE_CHOICES as readonly unknown[]).includes(idle) ? (idle as number) : DEFAULT_COACH_SETTINGS.idleMinutes,
    notifications: flag("notifications"),
  };
}

type CoachSettingsState = CoachSettings & {
  hydrate(): Promise<void>;
  set<K extends keyof CoachSettings>(key: K, value: CoachSettings[K]): void;
};

export const useCoachSettings = create<CoachSettingsState>()((set) => ({
  ...DEFAULT_COACH_SETTINGS,
  async hydrate() {
    try {
      set(readCoachSettings(await GetSettings()));
    } catch {
      // The defaults stay for this run.
    }
  },
  set(key, value) {
    set({ [key]: value });
    writeSetting(key, JSON.stringify(value));
  },
}));

/** Puts the store back to its page-load state; for tests. */
export const resetCoachSettings = () => useCoachSettings.setState(DEFAULT_COACH_SETTINGS);
