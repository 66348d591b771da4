import { memo, useState } from "react";
import { ClockShadow, type TextShadow } from "./ClockShadow";

const isSeparator = (char: string) => char === ":" || char === ".";

/**
 * What a slot shows: a character at rest, or one that rolled down from
 * `from`. A finished roll stays as it ended, its leaving character clipped
 * out of view: taking it away would lay out and repaint the clock again.
 */
type SlotState = { char: string; from: string | null; roll: number };

/**
 * Derived during render from the previous character, so the roll starts in
 * the same frame as the new text.
 */
function useSlotState(char: string) {
  const [state, setState] = useState<SlotState>({ char, from: null, roll: 0 });
  if (state.char === char) return state;
  // A slot that was or becomes a separator takes its new character at once.
  const snaps = isSeparator(char) || isSeparator(state.char);
  const next = { char, from: snaps ? null : state.char, roll: state.roll + 1 };
  setState(next);
  return next;
}

const GLYPH = "absolute inset-0 flex items-center justify-center";

/**
 * One character of the clock; a digit rolls down when it changes. The
 * leaving and the coming digit ride one strip, so a roll moves a single
 * layer; the move is a CSS animation of `transform` alone, which the engine
 * runs without the page's script.
 */
export const RollingDigit = memo(function RollingDigit({ char }: { char: string }) {
  const state = useSlotState(char);
  if (isSeparator(char)) return <span>{char}</span>;
  return (
    <span className="relative inline-block h-[1em] w-[0.62em] overflow-hidden text-center align-top">
      {state.from === null ? (
        <span key={state.roll} data-slot="digit-layer" className={GLYPH}>
          {state.char}
        </span>
      ) : (
        <span key={state.roll} className="digit-roll absolute inset-0">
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

/** Clock text whose characters roll one by one as they change, over its `shadow`. */
export function RollingDigits({ value, shadow }: { value: string; shadow: TextShadow }) {
  return (
    // Top-aligned: the clipping boxes would otherwise sit on the text's
    // baseline and make the clock taller than its plain-text form.
    <span className="relative inline-flex align-top">
      <ClockShadow text={value} shadow={shadow} />
      {[...value].map((char, slot) => (
        // Slots are identified by position so an unchanged character stays put.
        <RollingDigit key={slot} char={char} />
      ))}
    </span>
  );
}
