import { act, render, screen, within } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { fakeReducedMotion } from "@/test/fakeReducedMotion";
import { TimerScreen } from "./TimerScreen";
import { TIMER_STORAGE_KEY, useTimerStore } from "./timerStore";

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();

const clock = () => screen.getByRole("timer");
const button = (title: string) => screen.getByTitle(title);
/** The lucide icon a button shows, e.g. "play". */
const iconOf = (title: string) =>
  [...(button(title).querySelector("svg")?.classList ?? [])].find((c) => c.startsWith("lucide-"))?.slice(7);
const passes = (ms: number) => act(() => vi.advanceTimersByTime(ms));

function renderScreen() {
  const user = userEvent.setup();
  render(<TimerScreen />);
  return user;
}

beforeEach(() => {
  fakeClock(T0);
  installFakeBackend();
});

describe("TimerScreen", () => {
  it("when idle shows 00:00, Play, inert Lap and Reset, no laps, and the key hint", async () => {
    const user = renderScreen();
    expect(clock()).toHaveAccessibleName("00:00");
    expect(iconOf("Play / pause (Space)")).toBe("play");
    expect(button("Lap (L)")).toBeDisabled();
    expect(button("Reset (R)")).toBeDisabled();
    await user.click(button("Lap (L)"));
    expect(useTimerStore.getState().laps).toEqual([]);
    expect(screen.queryByRole("list", { name: "Laps" })).toBeNull();
    expect(screen.getByText("Space play/pause · R reset · L lap · P plan · M mini · S stats · H history · F fullscreen")).toBeVisible();
  });

  it("runs from the Play button and redraws the clock within a quarter second", async () => {
    const user = renderScreen();
    await user.click(button("Play / pause (Space)"));
    expect(iconOf("Play / pause (Space)")).toBe("pause");
    expect(button("Lap (L)")).toBeEnabled();

    passes(999);
    expect(clock()).toHaveAccessibleName("00:00");
    passes(250);
    expect(clock()).toHaveAccessibleName("00:01");
    passes(61_000);
    expect(clock()).toHaveAccessibleName("01:02");
  });

  it("shows a restored run paused with Lap and Reset enabled", () => {
    localStorage.setItem(TIMER_STORAGE_KEY, JSON.stringify({ accumulatedMs: 90_000 }));
    useTimerStore.getState().restore();
    renderScreen();
    expect(clock()).toHaveAccessibleName("01:30");
    expect(iconOf("Play / pause (Space)")).toBe("play");
    expect(button("Reset (R)")).toBeEnabled();
  });

  it("lists laps newest first with splits, and a reset clears them and the clock", async () => {
    const user = renderScreen();
    await user.click(button("Play / pause (Space)"));
    passes(30_000);
    await user.click(button("Lap (L)"));
    passes(45_000);
    await user.click(button("Lap (L)"));

    const rows = within(screen.getByRole("list", { name: "Laps" })).getAllByRole("listitem");
    expect(rows.map((row) => row.textContent)).toEqual(["Lap 2+00:4501:15", "Lap 1+00:3000:30"]);

    await user.click(button("Reset (R)"));
    expect(screen.queryByRole("list", { name: "Laps" })).toBeNull();
    expect(clock()).toHaveAccessibleName("00:00");
  });

  it("shows plain clock text when the digit animation is off, redrawn as it runs", () => {
    useAppearanceStore.setState({ timerAnimation: false });
    renderScreen();
    expect(clock()).toHaveTextContent(/^00:00$/);
    expect(clock().querySelector('[data-slot="digit-layer"]')).toBeNull();
    act(() => useTimerStore.getState().toggle());
    passes(61_250);
    expect(clock()).toHaveTextContent(/^01:01$/);
  });

  it("shows plain digits while the desktop asks for less motion, leaving the stored switch on", () => {
    const motion = fakeReducedMotion(true);
    renderScreen();
    expect(clock()).toHaveTextContent(/^00:00$/);
    expect(clock().querySelector('[data-slot="digit-layer"]')).toBeNull();
    expect(useAppearanceStore.getState().timerAnimation).toBe(true);
    act(() => motion.set(false));
    expect(clock().querySelector('[data-slot="digit-layer"]')).not.toBeNull();
  });

  it("names the play button by what it will do", async () => {
    const user = renderScreen();
    const play = screen.getByRole("button", { name: "Start" });
    await user.click(play);
    expect(play).toHaveAccessibleName("Pause");
    await user.click(play);
    expect(play).toHaveAccessibleName("Start");
  });

  it("follows the machine's time of day while idle: at the minute's turn, and at once on focus", () => {
    // One-shot timers too: the time of day waits for the next minute with one.
    vi.useFakeTimers({ toFake: ["Date", "performance", "setInterval", "clearInterval", "setTimeout", "clearTimeout"] });
    vi.setSystemTime(new Date(2024, 2, 10, 9, 59, 59, 500));
    renderScreen();
    const at = (h: number, m: number) => new Date(2024, 2, 10, h, m).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
    expect(screen.getByText(at(9, 59))).toBeVisible();
    passes(1000);
    expect(screen.getByText(at(10, 0))).toBeVisible();
    // A wake from sleep: the clock jumped while no timer ran.
    vi.setSystemTime(new Date(2024, 2, 10, 17, 30, 10));
    act(() => window.dispatchEvent(new Event("focus")));
    expect(screen.getByText(at(17, 30))).toBeVisible();
  });

  it("switches to compact mode from the fourth button", async () => {
    const user = renderScreen();
    await user.click(button("Mini timer (M)"));
    expect(useMiniModeStore.getState().mini).toBe(true);
  });
});
