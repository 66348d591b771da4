/**
 * React's scheduler hands its work to `setImmediate` when the engine has one
 * and to a MessageChannel otherwise. WebKit carries every MessageChannel
 * message through its network process, so each React update cost a round
 * trip to that process; a message posted to this window stays in the page's
 * own process. Installed before React loads (see main.tsx).
 */

// The only message this window posts to itself. One from anyone else could
// at worst run the next waiting callback early: the scheduler takes a call
// with nothing to do in its stride.
const MESSAGE = "velmo:run-immediate";
const waiting: (() => void)[] = [];

window.addEventListener("message", (event) => {
  if (event.data === MESSAGE) waiting.shift()?.();
});

/** Runs `callback` as a task of its own, after the current one, without the 4 ms clamp of nested timeouts. */
export function pageImmediate(callback: () => void) {
  waiting.push(callback);
  window.postMessage(MESSAGE, "*");
}

const global = globalThis as { setImmediate?: (callback: () => void) => void };
global.setImmediate ??= pageImmediate;
