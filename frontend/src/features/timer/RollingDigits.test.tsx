import { fireEvent, render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { RollingDigits } from "./RollingDigits";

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
    const { container } = render(<RollingDigits value="12:34" shadowClassName="" />);
    expect(slotLayers(container)).toEqual([1, 1, "sep", 1, 1]);
    expect(container).toHaveTextContent("12:34");
  });

  it.each([
    ["only the changed digits roll", "00:09", "00:10", [1, 1, "sep", 2, 2]],
    ["past an hour, digit-to-digit slots roll and the rest snap", "59:59", "1:00:00", [2, "sep", 1, 2, "sep", 1, 1]],
    ["a shorter text drops its extra slots at once", "1:00:00", "00:00", [2, 1, "sep", 1, 1]],
  ])("%s", (_, before, after, expected) => {
    const { container, rerender } = render(<RollingDigits value={before} shadowClassName="" />);
    rerender(<RollingDigits value={after} shadowClassName="" />);
    expect(slotLayers(container)).toEqual(expected);
  });

  it("keeps only the new digit once its roll has ended, and rolls again from it", () => {
    const { container, rerender } = render(<RollingDigits value="00:09" shadowClassName="" />);
    rerender(<RollingDigits value="00:10" shadowClassName="" />);
    for (const strip of container.querySelectorAll(".digit-roll")) fireEvent.animationEnd(strip);
    expect(slotLayers(container)).toEqual([1, 1, "sep", 1, 1]);
    const digits = [...container.querySelectorAll('[data-slot="digit-layer"]')].map((layer) => layer.textContent);
    expect(digits.join("")).toBe("0010");
    rerender(<RollingDigits value="00:11" shadowClassName="" />);
    expect(slotLayers(container)).toEqual([1, 1, "sep", 1, 2]);
  });
});
