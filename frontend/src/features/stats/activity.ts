import type { DayTotal } from "@/lib/backend";
import { dateKey } from "@/lib/formats";

export type DayCell = { date: string; seconds: number };
/** A day of the chart: its day key, written out by the chart in the user's language. */
export type ChartPoint = { date: string; minutes: number };
export type DayMap = ReadonlyMap<string, number>;

export const HEAT_CLASSES = [
  "bg-white/5",
  "bg-emerald-900",
  "bg-emerald-700",
  "bg-emerald-500",
  "bg-emerald-400",
] as const;

export function heatLevel(seconds: number): number {
  const minutes = seconds / 60;
  if (minutes <= 0) return 0;
  if (minutes < 30) return 1;
  if (minutes < 60) return 2;
  if (minutes < 120) return 3;
  return 4;
}

export function buildDayMap(days: readonly DayTotal[]): DayMap {
  return new Map(days.map((d) => [d.date, d.seconds]));
}

// Noon keeps a calendar day's date stable across daylight-saving shifts.
const calendarDay = (now: Date, offsetDays: number) =>
  new Date(now.getFullYear(), now.getMonth(), now.getDate() + offsetDays, 12);

/** Heat-map columns, Sunday to Saturday, from the Sunday 52 weeks back to today. */
export function weekColumns(dayMap: DayMap, now: Date): DayCell[][] {
  // 364 days are 52 whole weeks, so that day shares today's weekday.
  const firstOffset = -364 - now.getDay();
  const columns: DayCell[][] = [];
  for (let offset = firstOffset, i = 0; offset <= 0; offset++, i++) {
    const date = dateKey(calendarDay(now, offset));
    if (i % 7 === 0) columns.push([]);
    columns[columns.length - 1].push({ date, seconds: dayMap.get(date) ?? 0 });
  }
  return columns;
}

/** Whole minutes on each of the last 30 days, oldest first. */
export function chartSeries(dayMap: DayMap, now: Date): ChartPoint[] {
  const points: ChartPoint[] = [];
  for (let k = 29; k >= 0; k--) {
    const date = dateKey(calendarDay(now, -k));
    points.push({ date, minutes: Math.floor((dayMap.get(date) ?? 0) / 60 + 0.5) });
  }
  return points;
}
