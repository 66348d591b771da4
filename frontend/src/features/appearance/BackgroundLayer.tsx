import { useLayoutEffect, useRef, type ComponentType, type CSSProperties, type RefObject } from "react";
import { GrainGradient, MeshGradient, NeuroNoise, Swirl, Warp } from "@paper-design/shaders-react";
import { ErrorBoundary } from "@/components/ErrorBoundary";
import type { Wallpaper } from "@/lib/backend";
import { PRESET_WALLPAPERS, type BackgroundChoice, type ShaderConfig } from "./catalogues";
import { useAppearanceStore } from "./appearanceStore";
import { ownEntry } from "./storedAppearance";

export type ShaderProps = {
  style: CSSProperties;
  speed: number;
  scale: number;
  colors?: string[];
  colorFront?: string;
  colorMid?: string;
  colorBack?: string;
};

export const SHADER_COMPONENTS: Readonly<Record<string, ComponentType<Partial<ShaderProps>>>> = {
  mesh: MeshGradient,
  warp: Warp,
  swirl: Swirl,
  grain: GrainGradient,
  neuro: NeuroNoise,
};

const FILL: CSSProperties = { width: "100%", height: "100%" };

export function shaderProps(id: string, config: ShaderConfig): ShaderProps {
  const { colors, speed, scale } = config;
  if (id === "neuro") {
    return { style: FILL, speed, scale, colorFront: colors[0], colorMid: colors[1], colorBack: colors[2] };
  }
  return { style: FILL, speed, scale, colors };
}

function imageUrl(choice: BackgroundChoice, customWallpapers: Wallpaper[]) {
  if (choice.kind === "preset") return PRESET_WALLPAPERS.find((w) => w.id === choice.value)?.url;
  return customWallpapers.find((w) => w.name === choice.value)?.url;
}

/**
 * Loses the WebGL context of every canvas inside `frame` when it unmounts.
 * The engine keeps only a few contexts alive and would otherwise free a
 * removed canvas's context only when it is collected. A layout effect's
 * cleanup runs before the library's own (passive) cleanup removes its canvas.
 */
function useLoseWebGlOnUnmount(frame: RefObject<HTMLElement>) {
  useLayoutEffect(() => {
    const element = frame.current;
    return () => {
      for (const canvas of element?.querySelectorAll("canvas") ?? []) {
        const context = canvas.getContext("webgl2") ?? canvas.getContext("webgl");
        context?.getExtension("WEBGL_lose_context")?.loseContext();
      }
    };
  }, [frame]);
}

function ShaderBackdrop({ id }: { id: string }) {
  const config = useAppearanceStore((s) => ownEntry(s.shaderConfigs, id));
  const frame = useRef<HTMLDivElement>(null);
  useLoseWebGlOnUnmount(frame);
  const Shader = ownEntry(SHADER_COMPONENTS, id);
  // A choice the settings screen never makes: leave the page background.
  if (!Shader || !config) return null;
  return (
    <div ref={frame} className="h-full w-full">
      {/* eslint-disable-next-line react-hooks/static-components -- taken from a fixed table, not made here */}
      <Shader {...shaderProps(id, config)} />
    </div>
  );
}

function ImageBackdrop({ url }: { url: string | undefined }) {
  return (
    <div
      data-testid="background-image"
      className="h-full w-full bg-cover bg-center transition-[background-image] duration-500 ease-[cubic-bezier(0.4,0,0.2,1)]"
      style={url ? { backgroundImage: `url(${url})` } : undefined}
    />
  );
}

export function BackgroundLayer() {
  const background = useAppearanceStore((s) => s.background);
  const customWallpapers = useAppearanceStore((s) => s.customWallpapers);
  return (
    <div data-testid="background-layer" className="fixed inset-0 -z-10">
      {/* A backdrop that fails to draw leaves the page colour under the overlay; a new choice tries again. */}
      <ErrorBoundary fallback={null} resetKey={`${background.kind}:${background.value}`}>
        {background.kind === "shader" ? (
          <ShaderBackdrop key={background.value} id={background.value} />
        ) : (
          <ImageBackdrop url={imageUrl(background, customWallpapers)} />
        )}
      </ErrorBoundary>
      <div data-testid="background-overlay" className="absolute inset-0 bg-black/40" />
    </div>
  );
}
