/** A finished run the stopwatch handed over to be saved. */
export type SavedRun = { durationSec: number; plannedSec: number; completed: boolean };

const listeners = new Set<(run: SavedRun) => void>();

/** Runs `listener` after each reset that saved a run; returns the unsubscribe. */
export function onRunSaved(listener: (run: SavedRun) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function announceRunSaved(run: SavedRun) {
  for (const listener of listeners) listener(run);
}
