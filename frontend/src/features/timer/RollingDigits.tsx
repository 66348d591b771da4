import { memo, useState } from "react";
import clsx from "clsx";
import { ClockShadow, type TextShadow } from "./ClockShadow";

const isSeparator = (char: string) => char === ":" || char === ".";

/**
 * What a slot shows: its character, and the one it rolled down from, if
 * any. `roll` counts the slot's rolls since it last took a character at
 * once; 0 shows the character without a roll.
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
  const next = snaps ? { char, from: null, roll: 0 } : { char, from: state.char, roll: state.roll + 1 };
  setState(next);
  return next;
}

const GLYPH = "absolute inset-0 flex items-center justify-center";

/**
 * The same roll under two names: giving the strip the other name starts the
 * roll again on the same elements. A new strip per roll, or taking the
 * leaving digit away after it, would lay out and repaint the whole clock.
 */
const ROLLS = ["digit-roll-even", "digit-roll-odd"];

/**
 * One character of the clock; a digit rolls down when it changes. The
 * coming digit rides above the leaving one on one strip, so a roll moves a
 * single layer; the move is a CSS animation of `transform` alone, which the
 * engine runs without the page's script. Between rolls the strip rests
 * where its last roll ended.
 */
export const RollingDigit = memo(function RollingDigit({ char }: { char: string }) {
  const { char: shown, from, roll } = useSlotState(char);
  if (isSeparator(char)) return <span>{char}</span>;
  const [coming, leaving] = roll === 0 ? ["", shown] : [shown, from];
  return (
    <span className="relative inline-block h-[1em] w-[0.62em] overflow-hidden text-center align-top">
      <span className={clsx("absolute inset-0", roll > 0 && ROLLS[roll % 2])}>
        <span data-slot="digit-layer" className={`${GLYPH} -translate-y-[110%]`}>
          {coming}
        </span>
        <span data-slot="digit-layer" className={GLYPH}>
          {leaving}
        </span>
      </span>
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
