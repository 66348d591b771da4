import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { useBreakStore } from "@/features/breaks/breakStore";
import { useTimerStore } from "@/features/timer/timerStore";
import { prepareScreen } from "./screens";
import { STOPWATCH_ACTIONS } from "./stopwatchActions";
import { toggleFullscreen } from "./toggleFullscreen";

/** Goes to a screen, readying it first when it is not the one shown. */
type Go = (path: string) => void;
type KeyAction = (go: Go, event: KeyboardEvent) => void;

// Keyed by the produced character in lower case, so Shift+L still laps.
const KEY_ACTIONS = new Map<string, KeyAction>([
  [
    " ",
    (_, event) => {
      event.preventDefault(); // no page scroll
      STOPWATCH_ACTIONS.toggle();
    },
  ],
  ["r", STOPWATCH_ACTIONS.reset],
  ["l", STOPWATCH_ACTIONS.lap],
  ["m", STOPWATCH_ACTIONS.compact],
  ["p", () => useTimerStore.getState().cyclePlan()],
  ["s", (go) => go("/stats")],
  ["h", (go) => go("/history")],
  [
    "escape",
    (go) => {
      useBreakStore.getState().dismiss();
      go("/");
    },
  ],
  ["f", () => toggleFullscreen()],
]);

/** Keys typed into a field belong to that field. */
function isTextEntry(target: EventTarget | null) {
  if (!(target instanceof HTMLElement)) return false;
  return target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.isContentEditable;
}

/** An open dialog keeps its keys: S or H must not take the page away from under it. */
function isInDialog(target: EventTarget | null) {
  return target instanceof Element && target.closest('[role="dialog"], [role="alertdialog"]') !== null;
}

// Controls that Space activates: a focused one keeps Space for itself.
const SPACE_CONTROLS = 'button, [role="button"], [role="switch"], [role="slider"], [role="checkbox"], select';

function isSpaceControl(target: EventTarget | null) {
  return target instanceof Element && target.closest(SPACE_CONTROLS) !== null;
}

/** Whether a key press is meant for the page's shortcuts at all. */
function isShortcutPress(event: KeyboardEvent) {
  // A held key does one thing, not thirty a second.
  if (event.repeat) return false;
  // A control already acted on it (a dialog closing on Escape, say).
  if (event.defaultPrevented) return false;
  // Ctrl+R, Ctrl+L and the like belong to the system, not to the stopwatch.
  if (event.ctrlKey || event.altKey || event.metaKey) return false;
  if (isTextEntry(event.target) || isInDialog(event.target)) return false;
  return !(event.key === " " && isSpaceControl(event.target));
}

/** Single-key shortcuts on the whole window, in both layouts. */
export function useShortcuts() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  useEffect(() => {
    const go = (path: string) => {
      if (path !== pathname) prepareScreen(path);
      void navigate(path);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isShortcutPress(event)) return;
      KEY_ACTIONS.get(event.key.toLowerCase())?.(go, event);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [navigate, pathname]);
}
