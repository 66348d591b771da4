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

/** Local time of day, hours and minutes, in the engine's locale. */
export function formatTimeOfDay(date: Date = new Date()): string {
  return date.toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
}

/** Local calendar date as YYYY-MM-DD, the back end's day key. */
export function dateKey(date: Date): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}
