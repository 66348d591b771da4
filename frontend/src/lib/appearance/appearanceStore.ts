import { create } from "zustand";
import { GetSettings, ListWallpapers, type Wallpaper } from "@/lib/backend";
import {
  DEFAULT_BACKGROUND,
  DEFAULT_SHADER_CONFIGS,
  type BackgroundChoice,
  type ShaderConfig,
  type ShaderConfigs,
} from "./catalogues";
import { readStoredAppearance, readWallpapers } from "./storedAppearance";
import { writeSetting } from "./writeSetting";

/**
 * Whether the stored shader configs are known. They are one setting holding
 * every shader's config, so writing it while they are unknown (before
 * start-up has read them, or after that read failed) would replace the
 * other shaders' stored configs with defaults.
 */
type StoredShaderConfigs = "reading" | "unreadable" | "known";

type ShaderEdits = Record<string, Partial<ShaderConfig>>;

type AppearanceData = {
  background: BackgroundChoice;
  /** The background was chosen in this run, not read at start-up. */
  backgroundChosenHere: boolean;
  customWallpapers: Wallpaper[];
  shaderConfigs: ShaderConfigs;
  timerAnimation: boolean;
  hydrated: boolean;
  storedShaderConfigs: StoredShaderConfigs;
  /** Edits made while the stored configs were unknown, laid over them once read. */
  unsavedShaderEdits: ShaderEdits;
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
  backgroundChosenHere: false,
  customWallpapers: [],
  shaderConfigs: DEFAULT_SHADER_CONFIGS,
  timerAnimation: true,
  hydrated: false,
  storedShaderConfigs: "reading",
  unsavedShaderEdits: {},
};

export const useAppearanceStore = create<AppearanceState>()((set, get) => {
  /** Takes the stored configs as read, with any unsaved edits laid over them (and then written). */
  function adoptStoredShaderConfigs(stored: ShaderConfigs) {
    const edits = Object.entries(get().unsavedShaderEdits);
    const configs = Object.fromEntries(edits.map(([id, patch]) => [id, { ...stored[id], ...patch }]));
    const shaderConfigs = { ...stored, ...configs };
    set({ shaderConfigs, storedShaderConfigs: "known", unsavedShaderEdits: {} });
    if (edits.length > 0) writeSetting("shaderConfigs", JSON.stringify(shaderConfigs));
  }

  function rereadShaderConfigs() {
    set({ storedShaderConfigs: "reading" });
    GetSettings().then(
      (settings) => adoptStoredShaderConfigs(readStoredAppearance(settings).shaderConfigs),
      () => set({ storedShaderConfigs: "unreadable" }),
    );
  }

  return {
    ...initialAppearance,

    async hydrate() {
      // Each answer applies on its own: the wallpapers need not wait for the
      // settings to load, nor be lost when they fail.
      const [settings, wallpapers] = await Promise.allSettled([GetSettings(), ListWallpapers()]);
      if (wallpapers.status === "fulfilled") set({ customWallpapers: readWallpapers(wallpapers.value) });
      if (settings.status === "fulfilled") {
        const { background, timerAnimation, shaderConfigs } = readStoredAppearance(settings.value);
        set({ background, timerAnimation });
        adoptStoredShaderConfigs(shaderConfigs);
      } else {
        // Defaults stay in force for this run; the user is not told.
        set({ storedShaderConfigs: "unreadable" });
      }
      set({ hydrated: true });
    },

    setBackground(choice) {
      set({ background: choice, backgroundChosenHere: true });
      writeSetting("background", JSON.stringify(choice));
    },

    addWallpaper(wallpaper) {
      const list = get().customWallpapers;
      if (list.some((w) => w.name === wallpaper.name)) return;
      set({ customWallpapers: [...list, wallpaper] });
    },

    setShaderConfig(id, patch) {
      const { shaderConfigs, storedShaderConfigs, unsavedShaderEdits } = get();
      const next = { ...shaderConfigs, [id]: { ...shaderConfigs[id], ...patch } };
      if (storedShaderConfigs === "known") {
        set({ shaderConfigs: next });
        writeSetting("shaderConfigs", JSON.stringify(next));
        return;
      }
      set({
        shaderConfigs: next,
        unsavedShaderEdits: { ...unsavedShaderEdits, [id]: { ...unsavedShaderEdits[id], ...patch } },
      });
      if (storedShaderConfigs === "unreadable") rereadShaderConfigs();
    },

    setTimerAnimation(on) {
      set({ timerAnimation: on });
      writeSetting("timerAnimation", JSON.stringify(on));
    },
  };
});

/** Puts the store back to its page-load state; for tests. */
export const resetAppearanceStore = () => useAppearanceStore.setState(initialAppearance);
