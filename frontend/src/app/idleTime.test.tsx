import { act, render, screen } from "@/test/render";
import { Toaster } from "sonner";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useTimerStore } from "@/features/timer/timerStore";
import type { IdleStretch } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { useCoach } from "./useCoach";

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();
const MIN = 60_000;
const timer = () => useTimerStore.getState();
/** Both clocks move: the machine is awake. */
const awake = (ms: number) => act(() => vi.advanceTimersByTime(ms));
/** Only the wall clock moves: the machine slept. */
const sleeps = (ms: number) => vi.setSystemTime(Date.now() + ms);

function Coach() {
  useCoach();
  return <Toaster />;
}

// The desktop hands over a stretch without input once, at the first look after input came back.
let pending: IdleStretch | null = null;

beforeEach(() => {
  fakeClock(T0);
  pending = null;
  installFakeBackend({
    WatchIdle: vi.fn(async () => true),
    TakeIdleStretch: vi.fn(async () => [pending, (pending = null)][0]),
  });
  render(<Coach />);
});

describe("idle time while running", () => {
  it("Leave it out takes the idle stretch alone: a sleep inside it is left out once, not twice", async () => {
    act(() => timer().toggle());
    awake(5 * MIN);
    sleeps(120 * MIN);
    awake(20 * MIN); // idle since the 5th minute; the back end's stretch holds no sleep
    pending = { startedAt: T0 / 1000 + 5 * 60, lengthMs: 20 * MIN };
    awake(2000);
    expect(await screen.findByText("Away for 2 hr")).toBeInTheDocument();
    const leaveOut = await screen.findByRole("button", { name: "Leave it out" });
    expect(screen.getByText("Idle for 20 min")).toBeInTheDocument();
    act(() => leaveOut.click());
    expect(timer().elapsedMs()).toBe(5 * MIN + 2000);
  });

  it("a stretch of an earlier run is not taken out of the next", async () => {
    act(() => timer().toggle());
    awake(30 * MIN);
    pending = { startedAt: T0 / 1000, lengthMs: 20 * MIN };
    awake(2000);
    const leaveOut = await screen.findByRole("button", { name: "Leave it out" });
    act(() => {
      timer().reset();
      timer().toggle();
    });
    awake(MIN);
    act(() => leaveOut.click());
    expect(timer().elapsedMs()).toBe(MIN);
  });
});
