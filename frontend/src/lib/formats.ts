// Text formats for times and amounts shown on the page. The clock's digits
// are the same in every language; everything else follows the format
// locale (see i18n/useLocale.ts) through Intl.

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

const formatters = new Map<string, Intl.NumberFormat | Intl.DateTimeFormat>();

/** One formatter per locale and options: making one costs far more than using it. */
function cached<F extends Intl.NumberFormat | Intl.DateTimeFormat>(key: string, make: () => F): F {
  let formatter = formatters.get(key);
  if (formatter === undefined) {
    formatter = make();
    formatters.set(key, formatter);
  }
  return formatter as F;
}

type Unit = "hour" | "minute" | "second";

const unitFormat = (locale: string, unit: Unit) =>
  cached(`${locale} ${unit}`, () => new Intl.NumberFormat(locale, { style: "unit", unit, unitDisplay: "short" }));

/**
 * Amounts of units as the locale writes them, zero parts left out ("0 min"
 * when all are zero). A line may break between two parts, never inside one:
 * "2 Std." and "10 Min." stay whole in a narrow card.
 */
function formatUnits(locale: string, parts: readonly [number, Unit][]): string {
  const shown = parts.filter(([amount]) => amount > 0);
  const written = shown.length > 0 ? shown : parts.slice(-1);
  return written.map(([amount, unit]) => unitFormat(locale, unit).format(amount).replace(/\s/gu, "\u00a0")).join(" ");
}

/** Whole minutes in hours and minutes: "1 hr 30 min" in English, "1 Std. 30 Min." in German. */
export function formatMinutes(totalMinutes: number, locale: string): string {
  const minutes = Math.max(0, Math.floor(totalMinutes));
  return formatUnits(locale, [
    [Math.floor(minutes / 60), "hour"],
    [minutes % 60, "minute"],
  ]);
}

/** Focus total, rounded to the minute. */
export const formatDuration = (seconds: number, locale: string) => formatMinutes(Math.floor(seconds / 60 + 0.5), locale);

/** A session's exact length in hours, minutes and seconds. */
export function formatLength(seconds: number, locale: string): string {
  const total = Math.max(0, Math.floor(seconds));
  return formatUnits(locale, [
    [Math.floor(total / 3600), "hour"],
    [Math.floor((total % 3600) / 60), "minute"],
    [total % 60, "second"],
  ]);
}

/** Hours that may hold a half: "1.5 hr", "1,5 Std.". */
export const formatHours = (hours: number, locale: string) =>
  cached(`${locale} hours`, () =>
    new Intl.NumberFormat(locale, { style: "unit", unit: "hour", unitDisplay: "short", maximumFractionDigits: 1 }),
  ).format(hours);

export const formatNumber = (value: number, locale: string) =>
  cached(`${locale} number`, () => new Intl.NumberFormat(locale)).format(value);

const dateFormat = (locale: string, options: Intl.DateTimeFormatOptions) =>
  cached(`${locale} ${JSON.stringify(options)}`, () => new Intl.DateTimeFormat(locale, options));

/** A date or time as the locale writes it. */
export const formatDate = (date: Date, locale: string, options: Intl.DateTimeFormatOptions) =>
  dateFormat(locale, options).format(date);

/** Two dates as one span, the parts they share written once: "Mar 3 – 9, 2025", "3.–9. März 2025". */
export const formatDateRange = (first: Date, last: Date, locale: string, options: Intl.DateTimeFormatOptions) =>
  dateFormat(locale, options).formatRange(first, last);

/** Local time of day, hours and minutes, in 12 or 24 hours as the locale's region writes it. */
export const formatTimeOfDay = (date: Date, locale: string) =>
  formatDate(date, locale, { hour: "numeric", minute: "2-digit" });

/** Local calendar date as YYYY-MM-DD, the back end's day key. */
export function dateKey(date: Date): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

/** The local noon of a day key: a calendar day's date stays put across daylight-saving shifts. */
export function dayOfKey(key: string): Date {
  const [year, month, day] = key.split("-").map(Number);
  return new Date(year, month - 1, day, 12);
}
