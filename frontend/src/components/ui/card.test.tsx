import { describe, expect, it } from "vitest";
import { render, screen } from "@/test/render";
import { Card } from "./card";

describe("Card", () => {
  it("lets a caller's colours replace its own while keeping the rest", () => {
    render(<Card className="border-white/10 bg-white/5">body</Card>);
    const card = screen.getByText("body");
    expect(card).toHaveAttribute("data-slot", "card");
    expect(card).toHaveClass("bg-white/5", "border", "border-white/10", "rounded-xl");
    expect(card).not.toHaveClass("bg-card");
  });
});
