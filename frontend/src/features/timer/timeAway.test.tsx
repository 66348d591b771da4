import { act, render, screen } from "@/test/render";
import { Toaster } from "sonner";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { useTimerStore } from "./timerStore";

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();
const HOUR = 3_600_000;
const timer = () => useTimerStore.getState();
/** Both clocks move, and the autosave falls due: the machine is awake. */
const awake = (ms: number) => act(() => vi.advanceTimersByTime(ms));
/** Only the wall clock moves: the machine slept, or the clock was set. */
const wallJumps = (ms: number) => vi.setSystemTime(Date.now() + ms);

// A plain click: sonner's pointer handlers need a capture jsdom lacks.
const clickAddIt = async () => {
  const button = await screen.findByRole("button", { name: "Add it" });
  act(() => button.click());
};

let backend: ReturnType<typeof installFakeBackend>;

beforeEach(() => {
  fakeClock(T0);
  backend = installFakeBackend();
  render(<Toaster />);
});

describe("time away from the running stopwatch", () => {
  it.each([
    ["the machine slept for 8 hours", 8 * HOUR, "Away for 8 hr"],
    ["the clock was set forward 2 hours", 2 * HOUR, "Away for 2 hr"],
    ["the clock was set forward 90 minutes", 1.5 * HOUR, "Away for 1 hr 30 min"],
  ])("%s: not counted, and a toast offers to add it", async (_, jump, title) => {
    act(() => timer().toggle());
    awake(5000);
    wallJumps(jump);
    awake(1000); // the next autosave notices
    expect(timer().elapsedMs()).toBe(6000);
    expect(await screen.findByText(title)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Add it" })).toBeInTheDocument();
  });

  it("Add it counts the time away, only for the same run", async () => {
    act(() => timer().toggle());
    wallJumps(HOUR);
    awake(2000);
    await clickAddIt();
    expect(timer().elapsedMs()).toBe(2000 + HOUR);

    act(() => timer().toggle());
    wallJumps(HOUR);
    act(() => timer().toggle());
    awake(2000);
    act(() => {
      timer().reset();
      timer().toggle();
    });
    await clickAddIt();
    expect(timer().elapsedMs()).toBe(0); // the run it belonged to is gone
  });

  it.each([
    ["set back an hour", -HOUR],
    ["moved forward less than a minute", 59_000],
  ])("a clock %s changes neither the run nor shows a toast", (_, jump) => {
    act(() => timer().toggle());
    awake(3000);
    wallJumps(jump);
    awake(3000);
    expect(timer().elapsedMs()).toBe(6000);
    expect(screen.queryByText(/^Away for/)).toBeNull();
  });

  it("a reset right after waking does not count the sleep either", async () => {
    act(() => timer().toggle());
    awake(70_000);
    wallJumps(8 * HOUR);
    act(() => timer().reset()); // before any autosave ran
    expect(backend.SaveSession).toHaveBeenCalledWith(expect.objectContaining({ durationSec: 70 }));
    expect(await screen.findByText("Away for 8 hr")).toBeInTheDocument();
  });

  it("time while paused is never time away", () => {
    act(() => timer().toggle());
    awake(1000);
    act(() => timer().toggle());
    wallJumps(8 * HOUR);
    act(() => timer().toggle());
    awake(4000);
    expect(timer().elapsedMs()).toBe(5000);
    expect(screen.queryByText(/^Away for/)).toBeNull();
  });
});
