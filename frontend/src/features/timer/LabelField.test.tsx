import { act, render, screen } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { LabelField } from "./LabelField";
import { useTimerStore } from "./timerStore";

let backend: ReturnType<typeof installFakeBackend>;

beforeEach(() => {
  fakeClock(new Date(2024, 2, 10, 9));
  backend = installFakeBackend({ GetRecentLabels: vi.fn(async () => ["Thesis", "Email"]) });
});

const field = () => screen.getByRole("combobox", { name: "Label" });

describe("LabelField", () => {
  it("names the running session: what is typed is saved with it", async () => {
    const user = userEvent.setup();
    render(<LabelField />);
    expect(field()).toHaveAttribute("placeholder", "What are you working on?");
    act(() => useTimerStore.getState().toggle());
    await user.type(field(), "Essay");
    act(() => vi.advanceTimersByTime(60_000));
    act(() => useTimerStore.getState().reset());
    expect(backend.SaveSession).toHaveBeenCalledWith(expect.objectContaining({ label: "Essay", durationSec: 60 }));
    expect(field()).toHaveValue("Essay");
  });

  it("offers the recent labels, asked for when the field is entered", async () => {
    const user = userEvent.setup();
    render(<LabelField />);
    expect(backend.GetRecentLabels).not.toHaveBeenCalled();
    await user.click(field());
    expect(backend.GetRecentLabels).toHaveBeenCalledExactlyOnceWith(8);
    const suggestions = document.getElementById(field().getAttribute("list")!)!;
    await vi.waitFor(() =>
      expect([...suggestions.querySelectorAll("option")].map((o) => o.value)).toEqual(["Thesis", "Email"]),
    );
  });
});
