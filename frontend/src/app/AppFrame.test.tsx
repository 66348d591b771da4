import { act, render, screen, within } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter } from "react-router";
import { OUTBOX_STORAGE_KEY } from "@/features/timer/sessionOutbox";
import { TIMER_STORAGE_KEY, useTimerStore } from "@/features/timer/timerStore";
import { GetVersion } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { AppFrame } from "./AppFrame";

// The frame calls useShortcuts once per render: counting those calls counts
// the frame's renders without touching the frame itself.
const frameRenders = vi.hoisted(() => ({ count: 0 }));
vi.mock("./useShortcuts", async (importOriginal) => {
  const { useShortcuts } = await importOriginal<typeof import("./useShortcuts")>();
  return {
    useShortcuts: () => {
      frameRenders.count += 1;
      useShortcuts();
    },
  };
});

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();
let backend: ReturnType<typeof installFakeBackend>;

function renderApp(path = "/") {
  const user = userEvent.setup();
  render(
    <MemoryRouter initialEntries={[path]}>
      <AppFrame />
    </MemoryRouter>,
  );
  return user;
}

const navEntry = (label: string) => screen.getByTitle(label);

beforeEach(() => {
  fakeClock(T0);
  backend = installFakeBackend();
  frameRenders.count = 0;
});

describe("AppFrame", () => {
  it("on mount loads the appearance and asks for a recovery report", () => {
    renderApp();
    // The appearance and the coach each read the settings once.
    expect(backend.GetSettings).toHaveBeenCalledTimes(2);
    expect(backend.ListWallpapers).toHaveBeenCalledOnce();
    expect(backend.GetRecoveryReport).toHaveBeenCalledOnce();
  });

  it.each(["beforeunload", "pagehide"])(
    "writes the running stopwatch once more on %s, without asking to stay",
    (type) => {
      renderApp();
      act(() => useTimerStore.getState().toggle());
      act(() => vi.advanceTimersByTime(7300));
      const unload = new Event(type, { cancelable: true });
      window.dispatchEvent(unload);
      expect(unload.defaultPrevented).toBe(false);
      expect(JSON.parse(localStorage.getItem(TIMER_STORAGE_KEY)!).accumulatedMs).toBe(7300);
    },
  );

  it("sends a run left in the outbox at start, and again after the next call that succeeds", async () => {
    const waiting = { id: 0, startedAt: 100, endedAt: 190, durationSec: 90, plannedSec: 0, label: "", completed: false };
    localStorage.setItem(OUTBOX_STORAGE_KEY, JSON.stringify([waiting]));
    vi.mocked(backend.SaveSession).mockRejectedValueOnce("the session store is not available");
    // Only the call below may show the back end answering again.
    vi.mocked(backend.GetSettings).mockReturnValue(new Promise(() => {}));
    vi.mocked(backend.ListWallpapers).mockReturnValue(new Promise(() => {}));
    renderApp();
    expect(backend.SaveSession).toHaveBeenCalledExactlyOnceWith(waiting);
    await act(async () => {});
    expect(localStorage.getItem(OUTBOX_STORAGE_KEY)).not.toBeNull();

    await act(() => GetVersion());
    expect(backend.SaveSession).toHaveBeenCalledTimes(2);
    await act(async () => {});
    expect(localStorage.getItem(OUTBOX_STORAGE_KEY)).toBeNull();
    await act(() => GetVersion());
    expect(backend.SaveSession).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["/", "Timer"],
    ["/stats", "Stats"],
    ["/stats/extra", "Stats"],
    ["/STATS", "Stats"],
    ["/history", "History"],
    ["/settings", "Settings"],
    ["/elsewhere", null],
  ])("at %s the active entry is %s", (path, active) => {
    renderApp(path);
    for (const label of ["Timer", "Stats", "History", "Settings"]) {
      const isActive = label === active;
      expect(navEntry(label)).toHaveClass(isActive ? "bg-white" : "text-white/70");
      expect(navEntry(label)).not.toHaveClass(isActive ? "text-white/70" : "bg-white");
    }
  });

  it("shows nothing in the screen area for an unknown path, but keeps the pill and backdrop", () => {
    renderApp("/elsewhere");
    expect(screen.queryByRole("timer")).toBeNull();
    expect(screen.getByRole("navigation")).toBeVisible();
    expect(screen.getByTestId("background-layer")).toBeInTheDocument();
  });

  it("in compact mode shows the compact timer alone, and the full layout again after", async () => {
    const user = renderApp();
    await user.click(screen.getByTitle("Mini timer (M)"));

    const compact = screen.getByTestId("compact-timer");
    expect(screen.queryByRole("navigation")).toBeNull();
    expect(screen.queryByRole("timer")).toBeNull();
    expect(within(compact).getByTestId("background-layer")).toBeInTheDocument();
    expect(backend.EnterMiniWindow).toHaveBeenCalledOnce();

    await user.click(within(compact).getByTitle("Expand (M)"));
    expect(screen.queryByTestId("compact-timer")).toBeNull();
    expect(screen.getByRole("navigation")).toBeVisible();
    expect(await screen.findByRole("timer")).toBeInTheDocument();
    expect(backend.ExitMiniWindow).toHaveBeenCalledOnce();
  });

  it("while the stopwatch runs, only the clock changes: the frame does not redraw", async () => {
    renderApp();
    act(() => useTimerStore.getState().toggle());
    const clock = screen.getByRole("timer");
    const rendersWhenStarted = frameRenders.count;

    const outsideClock: Node[] = [];
    const observer = new MutationObserver(() => {});
    // Taken after every tick, while a digit that has rolled away is still in the clock.
    const noteOutsideClock = () => {
      for (const { target } of observer.takeRecords()) if (!clock.contains(target)) outsideClock.push(target);
    };
    observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });

    for (let i = 0; i < 40; i++) {
      act(() => vi.advanceTimersByTime(250));
      noteOutsideClock();
    }
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    noteOutsideClock();
    observer.disconnect();

    expect(clock).toHaveAccessibleName("00:10");
    expect(frameRenders.count).toBe(rendersWhenStarted);
    expect(outsideClock).toEqual([]);
  });
});
