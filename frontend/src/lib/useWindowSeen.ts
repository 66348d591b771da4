import { useSyncExternalStore } from "react";

/**
 * The shell's word on whether the window is in sight (see
 * src/shell/gtk/window_sight.cpp): WebKit hides the document by itself only
 * when the window is minimised, not when it is covered or on another
 * workspace. The shell sets `window.velmo.windowSeen` and fires this event on
 * the window at each change; unset, as before its first word, means in sight.
 */
export const WINDOW_SIGHT_EVENT = "velmo:window-sight";

function subscribe(onChange: () => void) {
  window.addEventListener(WINDOW_SIGHT_EVENT, onChange);
  return () => window.removeEventListener(WINDOW_SIGHT_EVENT, onChange);
}

const windowSeen = () => window.velmo?.windowSeen !== false;

/** Whether the window is in sight; follows the shell's reports. */
export function useWindowSeen() {
  return useSyncExternalStore(subscribe, windowSeen);
}
