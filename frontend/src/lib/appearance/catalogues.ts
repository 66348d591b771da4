import type { MessageDescriptor } from "@lingui/core";
import { msg } from "@lingui/core/macro";
import animeRoom from "@/assets/wallpapers/anime-room.jpg";
import bonsai from "@/assets/wallpapers/bonsai.jpg";
import cityRain from "@/assets/wallpapers/city-rain.jpg";
import fantasyLake from "@/assets/wallpapers/fantasy-lake.jpg";
import fogForest from "@/assets/wallpapers/fog-forest.jpg";
import lofiCafe from "@/assets/wallpapers/lofi-cafe.jpg";
import studyTable from "@/assets/wallpapers/study-table.jpg";
import sunsetForest from "@/assets/wallpapers/sunset-forest.jpg";
import animeRoomThumbnail from "@/assets/wallpapers/anime-room.jpg?thumbnail";
import bonsaiThumbnail from "@/assets/wallpapers/bonsai.jpg?thumbnail";
import cityRainThumbnail from "@/assets/wallpapers/city-rain.jpg?thumbnail";
import fantasyLakeThumbnail from "@/assets/wallpapers/fantasy-lake.jpg?thumbnail";
import fogForestThumbnail from "@/assets/wallpapers/fog-forest.jpg?thumbnail";
import lofiCafeThumbnail from "@/assets/wallpapers/lofi-cafe.jpg?thumbnail";
import studyTableThumbnail from "@/assets/wallpapers/study-table.jpg?thumbnail";
import sunsetForestThumbnail from "@/assets/wallpapers/sunset-forest.jpg?thumbnail";

export type BackgroundKind = "preset" | "custom" | "shader";

export type BackgroundChoice = { kind: BackgroundKind; value: string };

export type ShaderId = "mesh" | "warp" | "swirl" | "grain" | "neuro";

export type ShaderConfig = { colors: string[]; speed: number; scale: number };

/** Keyed by shader id; ids stored by an older build stay in the map. */
export type ShaderConfigs = Record<string, ShaderConfig>;

/** `thumbnail`: a small copy for the settings tiles; `name` is for the user, in their language. */
export type PresetWallpaper = { id: string; name: MessageDescriptor; url: string; thumbnail: string };

export const PRESET_WALLPAPERS: readonly PresetWallpaper[] = [
  { id: "lofi-cafe", name: msg`Lofi Café`, url: lofiCafe, thumbnail: lofiCafeThumbnail },
  { id: "fantasy-lake", name: msg`Fantasy Lake`, url: fantasyLake, thumbnail: fantasyLakeThumbnail },
  { id: "city-rain", name: msg`City Rain`, url: cityRain, thumbnail: cityRainThumbnail },
  { id: "sunset-forest", name: msg`Sunset Forest`, url: sunsetForest, thumbnail: sunsetForestThumbnail },
  { id: "anime-room", name: msg`Anime Room`, url: animeRoom, thumbnail: animeRoomThumbnail },
  { id: "bonsai", name: msg`Bonsai`, url: bonsai, thumbnail: bonsaiThumbnail },
  { id: "study-table", name: msg`Study Table`, url: studyTable, thumbnail: studyTableThumbnail },
  { id: "fog-forest", name: msg`Fog Forest`, url: fogForest, thumbnail: fogForestThumbnail },
];

export const SHADER_PRESETS: readonly { id: ShaderId; name: string }[] = [
  { id: "mesh", name: "Mesh Gradient" },
  { id: "warp", name: "Warp" },
  { id: "swirl", name: "Swirl" },
  { id: "grain", name: "Grain Gradient" },
  { id: "neuro", name: "Neuro Noise" },
];

export const SHADER_COLOR_COUNTS: Readonly<Record<ShaderId, number>> = {
  mesh: 4,
  warp: 3,
  swirl: 3,
  grain: 3,
  neuro: 3,
};

export const DEFAULT_SHADER_CONFIGS: Readonly<Record<ShaderId, ShaderConfig>> = {
  mesh: { colors: ["#5b21b6", "#2563eb", "#0ea5e9", "#f472b6"], speed: 0.3, scale: 1 },
  warp: { colors: ["#0f172a", "#3b0764", "#6d28d9"], speed: 0.3, scale: 1 },
  swirl: { colors: ["#111827", "#6366f1", "#22d3ee"], speed: 0.5, scale: 1 },
  grain: { colors: ["#0b1220", "#1e40af", "#38bdf8"], speed: 0.4, scale: 1 },
  neuro: { colors: ["#22d3ee", "#3b0764", "#020617"], speed: 0.4, scale: 1 },
};

export const DEFAULT_BACKGROUND: BackgroundChoice = { kind: "preset", value: "lofi-cafe" };
