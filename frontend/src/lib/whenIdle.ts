// The engine may lack requestIdleCallback: then a pause after start-up stands in for idleness.
const FALLBACK_DELAY_MS = 1500;

/** Runs `task` once the page has nothing better to do; returns the cancel. */
export function whenIdle(task: () => void): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const id = window.requestIdleCallback(task, { timeout: 5000 });
    return () => window.cancelIdleCallback(id);
  }
  const id = setTimeout(task, FALLBACK_DELAY_MS);
  return () => clearTimeout(id);
}
