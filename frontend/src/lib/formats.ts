// Pure text formats for times shown on the page.

const twoDigits = (n: number) => String(n).padStart(2, "0");

/** Stopwatch text: mm:ss below an hour, h:mm:ss from then on. */
export function formatClock(ms: number): string {
  // Truncate, never round up: the clock must not show a second early.
  const total = Math.max(0, Math.floor(ms / 1000));
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const seconds = total % 60;
  const minSec = `${twoDigits(minutes)}:${twoDigits(seconds)}`;
  return hours > 0 ? `${hours}:${minSec}` : minSec;
}

/** Focus total in whole minutes, e.g. "45m", "2h", "1h 30m". */
export function formatDuration(seconds: number): string {
  const totalMinutes = Math.floor(seconds / 60 + 0.5);
  if (totalMinutes < 60) return `${totalMinutes}m`;
  const hours = Math.floor(totalMinutes / 60);
  const rest = totalMinutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}

/** A session's exact length, e.g. "45s", "25m", "1h 5m 3s": zero parts left out. */
export function formatLength(seconds: number): string {
  const total = Math.max(0, Math.floor(seconds));
  const parts = [
    [Math.floor(total / 3600), "h"],
    [Math.floor((total % 3600) / 60), "m"],
    [total % 60, "s"],
  ] as const;
  const shown = parts.filter(([value]) => value > 0).map(([value, unit]) => `${value}${unit}`);
  return shown.length > 0 ? shown.join(" ") : "0s";
}

/** Local time of day, hours and minutes, in the engine's locale. */
export function formatTimeOfDay(date: Date = new Date()): string {
  return date.toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
}

/** Local calendar date as YYYY-MM-DD, the back end's day key. */
export function dateKey(date: Date): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}
