import { act, render, screen } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, useLocation } from "react-router";
import { LabelField } from "@/features/timer/LabelField";
import { useTimerStore } from "@/features/timer/timerStore";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { useShortcuts } from "./useShortcuts";

function Harness() {
  useShortcuts();
  return (
    <>
      <p data-testid="path">{useLocation().pathname}</p>
      <input aria-label="colour" />
      <textarea aria-label="notes" />
      <button type="button" data-testid="button" onClick={() => activated("button")}>
        focusable
      </button>
      <button type="button" role="switch" aria-checked="false" data-testid="switch" onClick={() => activated("switch")} />
      <span role="slider" aria-valuenow={1} tabIndex={0} data-testid="slider" />
      <div role="button" tabIndex={0} data-testid="tile" onKeyDown={(e) => e.key === " " && activated("tile")} />
      <LabelField />
      <div role="dialog" aria-label="open dialog">
        <button type="button">in the dialog</button>
      </div>
    </>
  );
}

const activated = vi.fn();
const timer = () => useTimerStore.getState();
let backend: ReturnType<typeof installFakeBackend>;

function renderAt(path = "/") {
  const user = userEvent.setup();
  render(
    <MemoryRouter initialEntries={[path]}>
      <Harness />
    </MemoryRouter>,
  );
  return user;
}

beforeEach(() => {
  activated.mockClear();
  fakeClock(new Date(2024, 2, 10, 9));
  backend = installFakeBackend();
});

describe("shortcuts", () => {
  it("Space toggles the stopwatch and keeps the key from the page", async () => {
    const user = renderAt();
    const space = new KeyboardEvent("keydown", { key: " ", bubbles: true, cancelable: true });
    act(() => void window.dispatchEvent(space));
    expect(space.defaultPrevented).toBe(true);
    expect(timer().status).toBe("running");
    await user.keyboard(" ");
    expect(timer().status).toBe("paused");
  });

  it("L and Shift+L lap, R resets and saves a long run, while idle both do nothing", async () => {
    const user = renderAt();
    await user.keyboard("lr");
    expect(timer().laps).toEqual([]);
    expect(backend.SaveSession).not.toHaveBeenCalled();

    await user.keyboard(" ");
    act(() => vi.advanceTimersByTime(61_000));
    await user.keyboard("l{Shift>}L{/Shift}");
    expect(timer().laps.map((lap) => lap.index)).toEqual([1, 2]);
    await user.keyboard("r");
    expect(timer().status).toBe("idle");
    expect(backend.SaveSession).toHaveBeenCalledWith(expect.objectContaining({ durationSec: 61 }));
  });

  it("M switches compact mode both ways", async () => {
    const user = renderAt();
    await user.keyboard("m");
    expect(useMiniModeStore.getState().mini).toBe(true);
    await user.keyboard("M");
    expect(useMiniModeStore.getState().mini).toBe(false);
  });

  it("S goes to the statistics, H to the history and Escape back to the timer", async () => {
    const user = renderAt();
    await user.keyboard("s");
    expect(screen.getByTestId("path")).toHaveTextContent("/stats");
    await user.keyboard("H");
    expect(screen.getByTestId("path")).toHaveTextContent("/history");
    await user.keyboard("{Escape}");
    expect(screen.getByTestId("path")).toHaveTextContent(/^\/$/);
  });

  it("keys pressed in an open dialog stay there", async () => {
    const user = renderAt("/history");
    screen.getByRole("button", { name: "in the dialog" }).focus();
    await user.keyboard("shm{Escape}");
    expect(screen.getByTestId("path")).toHaveTextContent("/history");
    expect(useMiniModeStore.getState().mini).toBe(false);
  });

  it("keys typed into a text field are the field's", async () => {
    const user = renderAt();
    await user.click(screen.getByRole("textbox", { name: "colour" }));
    await user.keyboard(" lsm");
    await user.click(screen.getByRole("textbox", { name: "notes" }));
    await user.keyboard(" ");
    expect(timer().status).toBe("idle");
    expect(useMiniModeStore.getState().mini).toBe(false);
    expect(screen.getByTestId("path")).toHaveTextContent(/^\/$/);
  });

  it.each([
    [" ", "Space"],
    ["r", "R"],
    ["l", "L"],
    ["s", "S"],
    ["h", "H"],
    ["m", "M"],
    ["f", "F"],
    ["{Enter}", null],
    ["{Escape}", null],
  ])("%j typed in the label field leaves the running stopwatch alone", async (key, typed) => {
    const user = renderAt("/elsewhere");
    const requestFullscreen = vi.fn(() => Promise.resolve());
    document.documentElement.requestFullscreen = requestFullscreen;
    await user.keyboard(" ");
    act(() => vi.advanceTimersByTime(61_000));
    const label = screen.getByRole("combobox", { name: "Label" });
    await user.click(label);
    await user.keyboard(key);

    expect(timer()).toMatchObject({ status: "running", laps: [] });
    expect(useMiniModeStore.getState().mini).toBe(false);
    expect(screen.getByTestId("path")).toHaveTextContent("/elsewhere");
    expect(requestFullscreen).not.toHaveBeenCalled();
    expect(backend.SaveSession).not.toHaveBeenCalled();
    // Enter and Escape only leave the field; other keys are typed into it.
    expect(timer().label).toBe(typed === null ? "" : key);
    expect(document.activeElement).toBe(typed === null ? document.body : label);
  });

  it.each(["button", "switch", "slider", "tile"])(
    "Space on a focused %s activates it instead of the stopwatch; other keys still act",
    async (kind) => {
      const user = renderAt();
      const control = screen.getByTestId(kind);
      control.focus();
      await user.keyboard(" ");
      expect(timer().status).toBe("idle");
      if (kind !== "slider") expect(activated).toHaveBeenCalledWith(kind);
      await user.keyboard("m");
      expect(useMiniModeStore.getState().mini).toBe(true);
    },
  );

  it.each([
    ["held L", { key: "l", repeat: true }],
    ["held M", { key: "m", repeat: true }],
    ["held Space", { key: " ", repeat: true }],
    ["Ctrl+R", { key: "r", ctrlKey: true }],
    ["Ctrl+L", { key: "l", ctrlKey: true }],
    ["Alt+S", { key: "s", altKey: true }],
    ["Meta+M", { key: "m", metaKey: true }],
    ["Ctrl+Space", { key: " ", ctrlKey: true }],
  ])("%s is not a shortcut", (_, init) => {
    renderAt();
    act(() => timer().toggle());
    act(() => vi.advanceTimersByTime(61_000));
    const press = new KeyboardEvent("keydown", { ...init, bubbles: true, cancelable: true });
    act(() => void window.dispatchEvent(press));
    expect(press.defaultPrevented).toBe(false);
    expect(timer()).toMatchObject({ status: "running", laps: [] });
    expect(useMiniModeStore.getState().mini).toBe(false);
    expect(screen.getByTestId("path")).toHaveTextContent(/^\/$/);
    expect(backend.SaveSession).not.toHaveBeenCalled();
  });

  it("a key outside the table does nothing", async () => {
    const user = renderAt("/settings");
    await user.keyboard("q1{Enter}");
    expect(timer().status).toBe("idle");
    expect(screen.getByTestId("path")).toHaveTextContent("/settings");
  });

  it("F asks for fullscreen of the whole page, and leaves it when fullscreen", async () => {
    const user = renderAt();
    const request = vi.fn(() => Promise.reject(new TypeError("not allowed")));
    const exit = vi.fn(() => Promise.resolve());
    document.documentElement.requestFullscreen = request;
    document.exitFullscreen = exit;

    await user.keyboard("f");
    expect(request).toHaveBeenCalledOnce();
    expect(request.mock.contexts[0]).toBe(document.documentElement);

    Object.defineProperty(document, "fullscreenElement", { configurable: true, value: document.documentElement });
    try {
      await user.keyboard("f");
      expect(exit).toHaveBeenCalledOnce();
      expect(request).toHaveBeenCalledOnce();
    } finally {
      delete (document as Partial<Document> & { fullscreenElement?: unknown }).fullscreenElement;
    }
  });
});
