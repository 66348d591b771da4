// Local calendar boundaries as Unix seconds, the back end's unit of time.

export const toUnix = (date: Date) => Math.floor(date.getTime() / 1000);
const fromUnix = (seconds: number) => new Date(seconds * 1000);

export const nowUnix = () => Math.floor(Date.now() / 1000);

/** The second at which the local day holding `at` begins. */
export function localDayStart(at: number): number {
  const day = fromUnix(at);
  return toUnix(new Date(day.getFullYear(), day.getMonth(), day.getDate()));
}

/** The second at which the local day after the one holding `at` begins. */
export function nextLocalDayStart(at: number): number {
  const day = fromUnix(at);
  return toUnix(new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1));
}

/** Monday 00:00 of the local week holding `now`: weeks start on Monday, as the back end's week total does. */
export function localWeekStart(now: Date): number {
  const daysSinceMonday = (now.getDay() + 6) % 7;
  return toUnix(new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysSinceMonday));
}
