import { dateKey } from "@/lib/formats";

/** Days in a row up to today (or yesterday while today is short) that met the goal. */
export function goalDaysInARow(days: ReadonlyMap<string, number>, goalMinutes: number, now: Date): number {
  if (goalMinutes <= 0) return 0;
  const met = (offset: number) =>
    (days.get(dateKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, 12))) ?? 0) >=
    goalMinutes * 60;
  let offset = met(0) ? 0 : -1;
  let count = 0;
  while (met(offset)) {
    count++;
    offset--;
  }
  return count;
}
