import { Suspense } from "react";
import { ErrorBoundary } from "@/components/ErrorBoundary";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { PRESET_WALLPAPERS, type BackgroundChoice } from "@/lib/appearance/catalogues";
import type { Wallpaper } from "@/lib/backend";
import { lazyComponent } from "@/lib/lazyComponent";
import clsx from "clsx";
import { useDecodedPicture } from "./useDecodedPicture";

// The shader library comes with its first use, not with the first script.
export const shaderBackdrop = lazyComponent(() => import("./ShaderBackdrop").then((m) => m.ShaderBackdrop));
const ShaderBackdrop = shaderBackdrop.Component;

function imageUrl(choice: BackgroundChoice, customWallpapers: Wallpaper[]) {
  if (choice.kind === "preset") return PRESET_WALLPAPERS.find((w) => w.id === choice.value)?.url;
  return customWallpapers.find((w) => w.name === choice.value)?.url;
}

function ImageBackdrop({ url }: { url: string | undefined }) {
  const picture = useDecodedPicture(url);
  // The stored choice replacing the default at start-up is a plain swap: a
  // cross-fade of two window-sized pictures would be drawn in the moments
  // the page first answers keys.
  const fades = useAppearanceStore((s) => s.backgroundChosenHere);
  return (
    <div
      data-testid="background-image"
      className={clsx(
        "h-full w-full bg-cover bg-center",
        fades && "transition-[background-image] duration-500 ease-[cubic-bezier(0.4,0,0.2,1)]",
      )}
      style={picture ? { backgroundImage: `url(${picture})` } : undefined}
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
          <Suspense fallback={null}>
            <ShaderBackdrop key={background.value} id={background.value} />
          </Suspense>
        ) : (
          <ImageBackdrop url={imageUrl(background, customWallpapers)} />
        )}
      </ErrorBoundary>
      <div data-testid="background-overlay" className="absolute inset-0 bg-black/40" />
    </div>
  );
}
