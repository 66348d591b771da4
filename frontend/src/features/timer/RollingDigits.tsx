import { memo, useState } from "react";
import clsx from "clsx";

const isSeparator = (char: string) => char === ":" || char === ".";

/** What a slot shows: a character at rest, or a roll from `from` down to `char`. */
type SlotState = { char: string; from: string | null; roll: number };

/**
 * Derived during render from the previous character, so the roll starts in
 * the same frame as the new text.
 */
function useSlotState(char: string) {
  const [state, setState] = useState<SlotState>({ char, from: null, roll: 0 });
  // The leaving character goes once its roll has ended.
  const settle = (roll: number) => setState((s) => (s.roll === roll ? { ...s, from: null } : s));
  if (state.char === char) return { state, settle };
  // A slot that was or becomes a separator takes its new character at once.
  const snaps = isSeparator(char) || isSeparator(state.char);
  const next = { char, from: snaps ? null : state.char, roll: state.roll + 1 };
  setState(next);
  return { state: next, settle };
}

const GLYPH = "absolute inset-0 flex items-center justify-center";

/**
 * One character of the clock; a digit rolls down when it changes. The
 * leaving and the coming digit ride one strip, so a roll moves a single
 * layer; the move is a CSS animation of `transform` alone, which the engine
 * runs without the page's script.
 */
export const RollingDigit = memo(function RollingDigit({ char }: { char: string }) {
  const { state, settle } = useSlotState(char);
  if (isSeparator(char)) return <span>{char}</span>;
  return (
    <span className="relative inline-block h-[1em] w-[0.62em] overflow-hidden text-center align-top">
      {state.from === null ? (
        <span key={state.roll} data-slot="digit-layer" className={GLYPH}>
          {state.char}
        </span>
      ) : (
        <span key={state.roll} className="digit-roll absolute inset-0" onAnimationEnd={() => settle(state.roll)}>
          <span data-slot="digit-layer" className={`${GLYPH} -translate-y-[110%]`}>
            {state.char}
          </span>
          <span data-slot="digit-layer" className={GLYPH}>
            {state.from}
          </span>
        </span>
      )}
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
