import { t } from "@lingui/core/macro";
import { toast } from "sonner";
import { formatMinutes } from "@/lib/formats";
import { currentLocale } from "@/lib/i18n/useLocale";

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

/** Tells the user the time away was left out, offering to count it. */
export function announceAwayTime(ms: number, addIt: () => void) {
  const away = formatMinutes(Math.round(ms / 60_000), currentLocale());
  toast(t`Away for ${away}`, {
    description: t`The computer slept or its clock changed; that time is not counted.`,
    action: { label: t`Add it`, onClick: addIt },
    duration: 60_000,
  });
}
