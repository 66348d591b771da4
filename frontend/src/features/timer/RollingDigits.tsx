import { memo, useState } from "react";
import clsx from "clsx";

const isSeparator = (char: string) => char === ":" || char === ".";

type Layer = { char: string; key: number; motion: "still" | "in" | "out" };

/**
 * The layers a slot shows: its character, and while a change rolls, the
 * character leaving. Derived during render from the previous character, so
 * the roll starts in the same frame as the new text.
 */
function useRollingLayers(char: string) {
  const [state, setState] = useState<{ char: string; layers: Layer[] }>({
    char,
    layers: [{ char, key: 0, motion: "still" }],
  });
  // The leaving character goes once its roll has ended.
  const settle = (key: number) =>
    setState((s) => ({ ...s, layers: s.layers.filter((layer) => layer.motion !== "out" || layer.key !== key) }));
  if (state.char === char) return { layers: state.layers, settle };
  const current = state.layers[0];
  // A slot that was or becomes a separator takes its new character at once.
  const snaps = isSeparator(char) || isSeparator(current.char);
  const layers: Layer[] = snaps
    ? [{ char, key: current.key + 1, motion: "still" }]
    : [
        { char, key: current.key + 1, motion: "in" },
        { char: current.char, key: current.key, motion: "out" },
      ];
  setState({ char, layers });
  return { layers, settle };
}

const MOTION_CLASS = { still: "", in: "digit-roll-in", out: "digit-roll-out" } as const;

/**
 * One character of the clock; a digit rolls down when it changes. The roll
 * is a CSS animation of `transform` alone, so the engine runs it without
 * the page's script.
 */
export const RollingDigit = memo(function RollingDigit({ char }: { char: string }) {
  const { layers, settle } = useRollingLayers(char);
  if (isSeparator(char)) return <span>{char}</span>;
  return (
    <span className="relative inline-block h-[1em] w-[0.62em] overflow-hidden text-center align-top">
      {layers.map((layer) => (
        <span
          key={layer.key}
          data-slot="digit-layer"
          className={`absolute inset-0 flex items-center justify-center will-change-transform ${MOTION_CLASS[layer.motion]}`}
          onAnimationEnd={layer.motion === "out" ? () => settle(layer.key) : undefined}
        >
          {layer.char}
        </span>
      ))}
    </span>
  );
});

/**
 * The clock's shadow: the same slots, their text transparent but for its
 * shadow. On a layer of its own it is blurred once per change of the text,
 * never on the frames of a roll.
 */
function ClockShadow({ value, className }: { value: string; className: string }) {
  return (
    <span aria-hidden className={`absolute inset-0 flex text-transparent will-change-transform ${className}`}>
      {[...value].map((char, slot) => (
        // Drawn as generated content: the clock's text is written once, by the digits.
        <span
          key={slot}
          data-char={char}
          className={clsx(
            "before:content-[attr(data-char)]",
            !isSeparator(char) && "flex h-[1em] w-[0.62em] items-center justify-center",
          )}
        />
      ))}
    </span>
  );
}

/** Clock text whose characters roll one by one as they change, over `shadowClassName`'s shadow. */
export function RollingDigits({ value, shadowClassName }: { value: string; shadowClassName: string }) {
  return (
    // Top-aligned: the clipping boxes would otherwise sit on the text's
    // baseline and make the clock taller than its plain-text form.
    <span className="relative inline-flex align-top">
      <ClockShadow value={value} className={shadowClassName} />
      {[...value].map((char, slot) => (
        // Slots are identified by position so an unchanged character stays put.
        <RollingDigit key={slot} char={char} />
      ))}
    </span>
  );
}
