import { render } from "@/test/render";
import { describe, expect, it } from "vitest";
import type { TextShadow } from "./ClockShadow";
import { RollingDigits } from "./RollingDigits";

const SHADOW: TextShadow = { offsetY: 25, blur: 25, color: "black" };

/** Each slot's strip: its roll animation ("" before any), or "sep" for a bare separator. */
function strips(container: HTMLElement) {
  const row = container.firstElementChild!;
  const slots = [...row.children].filter((child) => !child.hasAttribute("aria-hidden"));
  return slots.map((slot) => {
    if (!slot.querySelector('[data-slot="digit-layer"]')) return { roll: "sep", layers: "" };
    const strip = slot.firstElementChild!;
    return { roll: /digit-roll-\w+/.exec(strip.className)?.[0] ?? "", layers: strip.textContent };
  });
}

/** Renders `before`, then `after`; says of each slot whether the change rolled it (its roll animation started anew). */
function change(before: string, after: string) {
  const { container, rerender } = render(<RollingDigits value={before} shadow={SHADOW} />);
  const was = strips(container);
  rerender(<RollingDigits value={after} shadow={SHADOW} />);
  const now = strips(container);
  return now.map(({ roll }, slot) => (roll === "sep" ? "sep" : roll && roll !== was[slot]?.roll ? "rolls" : "still"));
}

describe("RollingDigits", () => {
  it("shows the first text without rolling anything", () => {
    const { container } = render(<RollingDigits value="12:34" shadow={SHADOW} />);
    expect(strips(container).map((s) => s.roll)).toEqual(["", "", "sep", "", ""]);
    expect(container).toHaveTextContent(/^12:34$/);
  });

  it.each([
    ["only the changed digits roll", "00:09", "00:10", ["still", "still", "sep", "rolls", "rolls"]],
    [
      "past an hour, digit-to-digit slots roll and the rest snap",
      "59:59",
      "1:00:00",
      ["rolls", "sep", "still", "rolls", "sep", "still", "still"],
    ],
    ["a shorter text drops its extra slots at once", "1:00:00", "00:00", ["rolls", "still", "sep", "still", "still"]],
  ])("%s", (_, before, after, expected) => {
    expect(change(before, after)).toEqual(expected);
  });

  it("rolls a slot again from the digit its last roll brought", () => {
    const { container, rerender } = render(<RollingDigits value="00:08" shadow={SHADOW} />);
    rerender(<RollingDigits value="00:09" shadow={SHADOW} />);
    const first = strips(container)[4];
    rerender(<RollingDigits value="00:10" shadow={SHADOW} />);
    const [, , , tens, ones] = strips(container);
    // A strip's layers: the coming digit, then the leaving one.
    expect([tens.layers, first.layers, ones.layers]).toEqual(["10", "98", "09"]);
    expect(ones.roll).not.toBe(first.roll);
  });
});
