// Ranges of whole local days, as the reports and the history's filter take them.
import { localDayStart, nextLocalDayStart, toUnix } from "./localDays";

/** Local calendar days from `first` to `last`, both included, as YYYY-MM-DD keys. */
export type DayRange = { first: string; last: string };

/** The date a YYYY-MM-DD key names, at local noon (clear of any daylight-saving change); null for a malformed or unreal date. */
export function dateOfKey(key: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  const date = new Date(year, month - 1, day, 12);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day ? date : null;
}

/**
 * A range of local days as the back end's half-open span of Unix seconds:
 * from the first day's 00:00 to the 00:00 after the last. No range is all
 * time: every second the bridge can carry exactly.
 */
export function rangeSeconds(range: DayRange | null): { from: number; to: number } {
  if (range === null) return { from: Number.MIN_SAFE_INTEGER, to: Number.MAX_SAFE_INTEGER };
  const first = dateOfKey(range.first);
  const last = dateOfKey(range.last);
  if (!first || !last) throw new Error(`not a range of days: ${range.first} to ${range.last}`);
  return { from: localDayStart(toUnix(first)), to: nextLocalDayStart(toUnix(last)) };
}
