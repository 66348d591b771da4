import type { Wallpaper } from "@/lib/backend";
import {
  DEFAULT_BACKGROUND,
  DEFAULT_SHADER_CONFIGS,
  type BackgroundChoice,
  type BackgroundKind,
  type ShaderConfig,
  type ShaderConfigs,
} from "./catalogues";

export type StoredAppearance = {
  background: BackgroundChoice;
  shaderConfigs: ShaderConfigs;
  timerAnimation: boolean;
};

type Fields = Record<string, unknown>;

const isFields = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

const isString = (value: unknown): value is string => typeof value === "string";

const BACKGROUND_KINDS: readonly unknown[] = ["preset", "custom", "shader"] satisfies BackgroundKind[];

// For an id this build does not know: never drawn nor edited, only kept so a
// write does not drop it, yet whole enough for any code that reads it.
const UNKNOWN_SHADER_DEFAULTS: ShaderConfig = { colors: [], speed: 0.4, scale: 1 };

/** Own entries only: a stored id such as "constructor" must not find Object's. */
export const ownEntry = <T>(table: Readonly<Record<string, T>>, key: string): T | undefined =>
  Object.hasOwn(table, key) ? table[key] : undefined;

function readBackground(value: unknown): BackgroundChoice {
  if (isFields(value) && BACKGROUND_KINDS.includes(value.kind) && isString(value.value)) {
    return { kind: value.kind as BackgroundKind, value: value.value };
  }
  return DEFAULT_BACKGROUND;
}

function readShaderConfig(id: string, value: unknown): ShaderConfig {
  const defaults = ownEntry<ShaderConfig>(DEFAULT_SHADER_CONFIGS, id) ?? UNKNOWN_SHADER_DEFAULTS;
  const stored = isFields(value) ? value : {};
  return {
    colors: Array.isArray(stored.colors) && stored.colors.every(isString) ? stored.colors : defaults.colors,
    speed: isFiniteNumber(stored.speed) ? stored.speed : defaults.speed,
    scale: isFiniteNumber(stored.scale) ? stored.scale : defaults.scale,
  };
}

/** Every built-in shader, then the stored ids, each member checked on its own. */
export function readShaderConfigs(value: unknown): ShaderConfigs {
  if (!isFields(value)) return { ...DEFAULT_SHADER_CONFIGS };
  // fromEntries defines keys as data, so a stored "__proto__" stays a plain entry.
  const stored = Object.fromEntries(Object.entries(value).map(([id, config]) => [id, readShaderConfig(id, config)]));
  return { ...DEFAULT_SHADER_CONFIGS, ...stored };
}

/**
 * Decodes the appearance settings as GetSettings gives them. Each member of
 * the wrong type falls back to its default on its own, so one bad value in
 * the settings table never takes the window's backdrop or editor down.
 */
export function readStoredAppearance(settings: unknown): StoredAppearance {
  const stored = isFields(settings) ? settings : {};
  return {
    background: readBackground(stored.background),
    shaderConfigs: readShaderConfigs(stored.shaderConfigs),
    timerAnimation: typeof stored.timerAnimation === "boolean" ? stored.timerAnimation : true,
  };
}

const isWallpaper = (value: unknown): value is Wallpaper =>
  isFields(value) && isString(value.name) && isString(value.url);

/** The imported pictures; an entry without a name and address is left out. */
export function readWallpapers(value: unknown): Wallpaper[] {
  return Array.isArray(value) ? value.filter(isWallpaper) : [];
}
