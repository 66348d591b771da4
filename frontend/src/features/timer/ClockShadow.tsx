import { useEffect, useRef } from "react";

/** A shadow under text, as CSS's `text-shadow` casts it straight down. */
export type TextShadow = { offsetY: number; blur: number; color: string };

export const textShadowCss = ({ offsetY, blur, color }: TextShadow) => `0 ${offsetY}px ${blur}px ${color}`;

/** How far the shadow reaches past its glyphs: the offset, and three standard deviations (each half the blur). */
const reachOf = ({ offsetY, blur }: TextShadow) => Math.ceil(offsetY + 1.5 * blur);

const pixels = (length: string) => parseFloat(length) || 0;

type Glyphs = { font: string; letterSpacing: number; baseline: number };

/** How the row sets its characters: the font, and where a line as tall as its line height puts the baseline. */
function glyphsOf(row: HTMLElement, context: CanvasRenderingContext2D): Glyphs {
  const style = getComputedStyle(row);
  context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: descent } = context.measureText("0");
  return {
    font: context.font,
    letterSpacing: pixels(style.letterSpacing),
    baseline: (pixels(style.lineHeight) - ascent - descent) / 2 + ascent,
  };
}

/**
 * Casts the shadow of `char`, set as CSS sets it centred in `box`, onto
 * `canvas`, which it places over the box and the shadow's reach around it.
 */
function castGlyph(canvas: HTMLCanvasElement, box: HTMLElement, char: string, shadow: TextShadow, glyphs: Glyphs) {
  const context = canvas.getContext("2d");
  if (!context) return;
  const reach = reachOf(shadow);
  const width = box.offsetWidth + 2 * reach;
  const height = box.offsetHeight + 2 * reach;
  // A shadow this blurred has no fine detail: half the screen's pixels hold
  // it as well, in a quarter of the memory.
  const scale = (window.devicePixelRatio || 1) / 2;
  const [pixelWidth, pixelHeight] = [Math.ceil(width * scale), Math.ceil(height * scale)];
  if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
    Object.assign(canvas, { width: pixelWidth, height: pixelHeight });
  }
  Object.assign(canvas.style, {
    left: `${box.offsetLeft - reach}px`,
    top: `${box.offsetTop - reach}px`,
    width: `${width}px`,
    height: `${height}px`,
  });
  // Only the shadow is wanted: the glyph is filled a canvas' width away
  // and casts its shadow back onto it. Shadow lengths are in the bitmap's
  // pixels: the transform does not scale them.
  const away = width;
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.clearRect(0, 0, width, height);
  Object.assign(context, {
    font: glyphs.font,
    shadowColor: shadow.color,
    shadowBlur: shadow.blur * scale,
    shadowOffsetX: away * scale,
    shadowOffsetY: shadow.offsetY * scale,
  });
  const textWidth = context.measureText(char).width + glyphs.letterSpacing;
  context.fillText(char, reach + (box.offsetWidth - textWidth) / 2 - away, reach + glyphs.baseline);
}

/**
 * Casts the shadow of each character of `text` onto its canvas in `layer`,
 * below the character's box among the layer's siblings. Characters that
 * `shown` already had in place keep their canvas as it is, so a change
 * repaints the changed characters' shadows alone.
 */
function castShadows(layer: HTMLElement, text: string, shadow: TextShadow, shown: string | null) {
  const row = layer.parentElement;
  const first = layer.querySelector("canvas")?.getContext("2d");
  if (!row || !first) return;
  const glyphs = glyphsOf(row, first);
  const boxes = [...row.children].filter((child): child is HTMLElement => child !== layer);
  const canvases = layer.querySelectorAll("canvas");
  const kept = shown?.length === text.length ? shown : "";
  boxes.forEach((box, index) => {
    if (text[index] !== kept[index] && canvases[index]) castGlyph(canvases[index], box, text[index], shadow, glyphs);
  });
}

/**
 * The shadow of the clock's characters, the siblings of its layer, each cast
 * into a canvas of its own when the character or the window's size changes.
 * A roll then repaints its box from those bitmaps; a CSS text shadow there
 * would be blurred again on every frame of every roll. Where neighbours'
 * canvases overlap, their shadows blend to what CSS draws within two levels
 * of grey.
 */
export function ClockShadow({ text, shadow }: { text: string; shadow: TextShadow }) {
  const layer = useRef<HTMLSpanElement>(null);
  const shown = useRef<{ text: string; shadow: TextShadow } | null>(null);
  // After the paint: the first shadow costs the canvas' set-up, which the
  // window's first frame need not wait for while the clock fades in.
  useEffect(() => {
    if (!layer.current) return;
    castShadows(layer.current, text, shadow, shown.current?.shadow === shadow ? shown.current.text : null);
    shown.current = { text, shadow };
  }, [text, shadow]);
  // The clock's size follows the window's width.
  useEffect(() => {
    const castAnew = () => {
      if (layer.current && shown.current) castShadows(layer.current, shown.current.text, shown.current.shadow, null);
    };
    window.addEventListener("resize", castAnew);
    return () => window.removeEventListener("resize", castAnew);
  }, []);
  return (
    <span ref={layer} aria-hidden className="pointer-events-none absolute inset-0">
      {[...text].map((_, slot) => (
        <canvas key={slot} className="absolute" />
      ))}
    </span>
  );
}
