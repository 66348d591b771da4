import { useEffect } from "react";
import { useNavigate, type NavigateFunction } from "react-router";
import { useMiniModeStore } from "@/features/mini/miniModeStore";
import { useTimerStore } from "@/features/timer/timerStore";
import { toggleFullscreen } from "./toggleFullscreen";

type KeyAction = (navigate: NavigateFunction, event: KeyboardEvent) => void;

// Keyed by the produced character in lower case, so Shift+L still laps.
const KEY_ACTIONS = new Map<string, KeyAction>([
  [
    " ",
    (_, event) => {
      event.preventDefault(); // no page scroll, no click on a focused button
      useTimerStore.getState().toggle();
    },
  ],
  ["r", () => useTimerStore.getState().reset()],
  ["l", () => useTimerStore.getState().lap()],
  ["m", () => useMiniModeStore.getState().toggleMini()],
  ["s", (navigate) => navigate("/stats")],
  ["escape", (navigate) => navigate("/")],
  ["f", () => toggleFullscreen()],
]);

/** Keys typed into a field belong to that field. */
function isTextEntry(target: EventTarget | null) {
  if (!(target instanceof HTMLElement)) return false;
  return target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.isContentEditable;
}

/** Single-key shortcuts on the whole window, in both layouts. */
export function useShortcuts() {
  const navigate = useNavigate();
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (isTextEntry(event.target)) return;
      KEY_ACTIONS.get(event.key.toLowerCase())?.(navigate, event);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [navigate]);
}
