import { act, render, screen } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, it, vi } from "vitest";
import { useTimerStore } from "@/features/timer/timerStore";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { CompactTimer } from "./CompactTimer";

beforeEach(() => {
  fakeClock(new Date(2024, 2, 10, 9));
  installFakeBackend();
});

it("shows the running clock as plain text over the backdrop, with play/pause and expand", async () => {
  useMiniModeStore.setState({ mini: true });
  act(() => useTimerStore.getState().toggle());
  const user = userEvent.setup();
  render(<CompactTimer />);

  act(() => vi.advanceTimersByTime(75_250));
  expect(screen.getByText("01:15")).toBeVisible();
  expect(document.querySelector('[data-slot="digit-layer"]')).toBeNull();
  expect(screen.getByTestId("background-layer")).toBeInTheDocument();

  await user.click(screen.getByRole("button", { name: "Pause" }));
  expect(useTimerStore.getState().status).toBe("paused");
  expect(screen.getByRole("button", { name: "Start" })).toBeVisible();

  await user.click(screen.getByTitle("Expand (M)"));
  expect(useMiniModeStore.getState().mini).toBe(false);
});

it("makes the whole view a window handle except its buttons", () => {
  render(<CompactTimer />);
  expect(screen.getByTestId("compact-timer")).toHaveClass("[--velmo-drag:drag]");
  expect(screen.getByTitle("Expand (M)").parentElement).toHaveClass("[--velmo-drag:no-drag]");
});
