import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { TextShadow } from "./ClockShadow";
import { RollingDigits } from "./RollingDigits";

const SHADOW: TextShadow = { offsetY: 25, blur: 25, color: "black" };

/** For each slot: how many layers it shows (2 while rolling), or "sep" for a bare separator. */
function slotLayers(container: HTMLElement) {
  const row = container.firstElementChild!;
  const slots = [...row.children].filter((child) => !child.hasAttribute("aria-hidden"));
  return slots.map((slot) => {
    const layers = slot.querySelectorAll('[data-slot="digit-layer"]').length;
    return layers === 0 ? "sep" : layers;
  });
}

describe("RollingDigits", () => {
  it("shows the first text without rolling anything", () => {
    const { container } = render(<RollingDigits value="12:34" shadow={SHADOW} />);
    expect(slotLayers(container)).toEqual([1, 1, "sep", 1, 1]);
    expect(container).toHaveTextContent("12:34");
  });

  it.each([
    ["only the changed digits roll", "00:09", "00:10", [1, 1, "sep", 2, 2]],
    ["past an hour, digit-to-digit slots roll and the rest snap", "59:59", "1:00:00", [2, "sep", 1, 2, "sep", 1, 1]],
    ["a shorter text drops its extra slots at once", "1:00:00", "00:00", [2, 1, "sep", 1, 1]],
  ])("%s", (_, before, after, expected) => {
    const { container, rerender } = render(<RollingDigits value={before} shadow={SHADOW} />);
    rerender(<RollingDigits value={after} shadow={SHADOW} />);
    expect(slotLayers(container)).toEqual(expected);
  });

  it("rolls a slot again from the digit its last roll brought", () => {
    const { container, rerender } = render(<RollingDigits value="00:08" shadow={SHADOW} />);
    rerender(<RollingDigits value="00:09" shadow={SHADOW} />);
    rerender(<RollingDigits value="00:10" shadow={SHADOW} />);
    // Each rolled slot's layers: the coming digit, then the leaving one.
    const strips = [...container.querySelectorAll(".digit-roll")].map((strip) => strip.textContent);
    expect(strips).toEqual(["10", "09"]);
  });
});
