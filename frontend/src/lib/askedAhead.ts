import { onCallSucceeded } from "./backend";

// What was asked for ahead is used only this soon after: a screen opens
// within a transition of the key press or click that asked.
const FRESH_MS = 3000;

/** A call that changes stored data makes what was read before it stale. */
const isWrite = (method: string) => !method.startsWith("Get") && !method.startsWith("List");

/**
 * Work a screen starts as the user heads for it, kept for the visit that
 * follows. `start` runs it unless a fresh one is pending; `take` hands the
 * pending one to the visit, or nothing when none is fresh. A write in
 * between, or a few seconds' wait, makes it stale.
 */
export function askedAhead<T>() {
  let pending: { value: T; at: number } | undefined;
  const fresh = () => pending !== undefined && performance.now() - pending.at < FRESH_MS;
  onCallSucceeded((method) => {
    if (isWrite(method)) pending = undefined;
  });
  return {
    start(ask: () => T) {
      if (!fresh()) pending = { value: ask(), at: performance.now() };
    },
    take(): T | undefined {
      const value = fresh() ? pending?.value : undefined;
      pending = undefined;
      return value;
    },
    drop() {
      pending = undefined;
    },
  };
}
