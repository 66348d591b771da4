import { create } from "zustand";
import { GetSettings, ListWallpapers, type Wallpaper } from "@/lib/backend";
import {
  DEFAULT_BACKGROUND,
  DEFAULT_SHADER_CONFIGS,
  type BackgroundChoice,
  type ShaderConfig,
  type ShaderConfigs,
} from "./catalogues";
import { writeSetting } from "./writeSetting";

type AppearanceData = {
  background: BackgroundChoice;
  customWallpapers: Wallpaper[];
  shaderConfigs: ShaderConfigs;
  timerAnimation: boolean;
  hydrated: boolean;
};

type AppearanceActions = {
  hydrate(): Promise<void>;
  setBackground(choice: BackgroundChoice): void;
  addWallpaper(wallpaper: Wallpaper): void;
  setShaderConfig(id: string, patch: Partial<ShaderConfig>): void;
  setTimerAnimation(on: boolean): void;
};

export type AppearanceState = AppearanceData & AppearanceActions;

const initialAppearance: AppearanceData = {
  background: DEFAULT_BACKGROUND,
  customWallpapers: [],
  shaderConfigs: DEFAULT_SHADER_CONFIGS,
  timerAnimation: true,
  hydrated: false,
};

const isPresent = (value: unknown) => value !== undefined && value !== null;

export const useAppearanceStore = create<AppearanceState>()((set, get) => ({
  ...initialAppearance,

  async hydrate() {
    try {
      const [settings, wallpapers] = await Promise.all([GetSettings(), ListWallpapers()]);
      const storedConfigs = settings.shaderConfigs as ShaderConfigs | null | undefined;
      set({
        background: isPresent(settings.background)
          ? (settings.background as BackgroundChoice)
          : DEFAULT_BACKGROUND,
        // Merged per shader id: a stored entry replaces its default whole.
        shaderConfigs: isPresent(storedConfigs)
          ? { ...DEFAULT_SHADER_CONFIGS, ...storedConfigs }
          : DEFAULT_SHADER_CONFIGS,
        timerAnimation: isPresent(settings.timerAnimation)
          ? (settings.timerAnimation as boolean)
          : true,
        customWallpapers: wallpapers ?? [],
        hydrated: true,
      });
    } catch {
      // Defaults stay in force for this run; the user is not told.
      set({ hydrated: true });
    }
  },

  setBackground(choice) {
    set({ background: choice });
    writeSetting("background", JSON.stringify(choice));
  },

  addWallpaper(wallpaper) {
    const list = get().customWallpapers;
    if (list.some((w) => w.name === wallpaper.name)) return;
    set({ customWallpapers: [...list, wallpaper] });
  },

  setShaderConfig(id, patch) {
    const configs = get().shaderConfigs;
    const next = { ...configs, [id]: { ...configs[id], ...patch } };
    set({ shaderConfigs: next });
    writeSetting("shaderConfigs", JSON.stringify(next));
  },

  setTimerAnimation(on) {
    set({ timerAnimation: on });
    writeSetting("timerAnimation", JSON.stringify(on));
  },
}));

/** Puts the store back to its page-load state; for tests. */
export const resetAppearanceStore = () => useAppearanceStore.setState(initialAppearance);
