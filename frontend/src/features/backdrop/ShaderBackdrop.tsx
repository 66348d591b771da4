import { useLayoutEffect, useRef, type ComponentType, type CSSProperties, type RefObject } from "react";
import { GrainGradient, MeshGradient, NeuroNoise, Swirl, Warp } from "@paper-design/shaders-react";
import type { ShaderConfig } from "@/lib/appearance/catalogues";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { ownEntry } from "@/lib/appearance/storedAppearance";
import { useWindowSeen } from "@/lib/useWindowSeen";

type ShaderProps = {
  style: CSSProperties;
  minPixelRatio: number;
  speed: number;
  scale: number;
  colors?: string[];
  colorFront?: string;
  colorMid?: string;
  colorBack?: string;
};

const SHADER_COMPONENTS: Readonly<Record<string, ComponentType<Partial<ShaderProps>>>> = {
  mesh: MeshGradient,
  warp: Warp,
  swirl: Swirl,
  grain: GrainGradient,
  neuro: NeuroNoise,
};

const FILL: CSSProperties = { width: "100%", height: "100%" };

// The window's real pixels: the library's default of 2 would draw four times
// as many on a 1x screen, for a backdrop that is soft by nature.
const MIN_PIXEL_RATIO = 1;

// Out of sight the speed is 0: the library then stops its frame loop and
// keeps its frame, so the backdrop goes on from there when seen again.
function shaderProps(id: string, config: ShaderConfig, seen: boolean): ShaderProps {
  const { colors, scale } = config;
  const speed = seen ? config.speed : 0;
  const common = { style: FILL, minPixelRatio: MIN_PIXEL_RATIO, speed, scale };
  if (id === "neuro") return { ...common, colorFront: colors[0], colorMid: colors[1], colorBack: colors[2] };
  return { ...common, colors };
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

/** The chosen shader, animated; its library is loaded with this module. */
export function ShaderBackdrop({ id }: { id: string }) {
  const config = useAppearanceStore((s) => ownEntry(s.shaderConfigs, id));
  const seen = useWindowSeen();
  const frame = useRef<HTMLDivElement>(null);
  useLoseWebGlOnUnmount(frame);
  const Shader = ownEntry(SHADER_COMPONENTS, id);
  // A choice the settings screen never makes: leave the page background.
  if (!Shader || !config) return null;
  return (
    <div ref={frame} className="h-full w-full">
      {/* eslint-disable-next-line react-hooks/static-components -- taken from a fixed table, not made here */}
      <Shader {...shaderProps(id, config, seen)} />
    </div>
  );
}

