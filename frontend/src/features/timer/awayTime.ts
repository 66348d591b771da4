import { toast } from "sonner";

/** A gap between the two clocks larger than this is time away, not drift. */
export const AWAY_THRESHOLD_MS = 60_000;

type Reading = { wall: number; monotonic: number };

const read = (): Reading => ({ wall: Date.now(), monotonic: performance.now() });

let last: Reading | undefined;

/** Starts watching for time away from now on (a running stretch begins). */
export function watchAwayTime() {
  last = read();
}

/** Stops watching (the stretch ended). */
export function stopWatchingAwayTime() {
  last = undefined;
}

/**
 * How much further the wall clock moved than the monotonic clock since the
 * last look: the machine slept (the monotonic clock stands still meanwhile on
 * Linux), or someone moved the clock forward. 0 below the threshold; a clock
 * moved back is never time away.
 */
export function takeAwayTime(): number {
  if (last === undefined) return 0;
  const now = read();
  const gap = now.wall - last.wall - (now.monotonic - last.monotonic);
  last = now;
  return gap > AWAY_THRESHOLD_MS ? gap : 0;
}

function formatAway(ms: number): string {
  const minutes = Math.round(ms / 60_000);
  const hours = Math.floor(minutes / 60);
  if (hours === 0) return `${minutes} min`;
  return minutes % 60 === 0 ? `${hours} h` : `${hours} h ${minutes % 60} min`;
}

/** Tells the user the time away was left out, offering to count it. */
export function announceAwayTime(ms: number, addIt: () => void) {
  toast(`Away for ${formatAway(ms)}`, {
    description: "The computer slept or its clock changed; that time is not counted.",
    action: { label: "Add it", onClick: addIt },
    duration: 60_000,
  });
}
