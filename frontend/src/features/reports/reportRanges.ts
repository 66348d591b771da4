import { msg } from "@lingui/core/macro";
import type { MessageDescriptor } from "@lingui/core";
import { dateKey } from "@/lib/formats";
import type { DayRange } from "@/lib/dayRange";

export type RangeChoice = "this-week" | "last-week" | "this-month" | "last-month" | "this-year" | "all-time" | "dates";

export const RANGE_CHOICES: readonly { choice: RangeChoice; name: MessageDescriptor }[] = [
  { choice: "this-week", name: msg`This week` },
  { choice: "last-week", name: msg`Last week` },
  { choice: "this-month", name: msg`This month` },
  { choice: "last-month", name: msg`Last month` },
  { choice: "this-year", name: msg`This year` },
  { choice: "all-time", name: msg`All time` },
  { choice: "dates", name: msg`Dates` },
];

/** Local days by calendar arithmetic: a day is not always 24 hours long. */
const days = (first: Date, last: Date): DayRange => ({ first: dateKey(first), last: dateKey(last) });

/**
 * The local days a named range covers on the day `now` falls in, the days
 * still to come included; null for all time. Weeks start on Monday.
 */
export function presetRange(choice: Exclude<RangeChoice, "dates">, now: Date): DayRange | null {
  const [year, month, date] = [now.getFullYear(), now.getMonth(), now.getDate()];
  const monday = date - ((now.getDay() + 6) % 7);
  switch (choice) {
    case "this-week":
      return days(new Date(year, month, monday), new Date(year, month, monday + 6));
    case "last-week":
      return days(new Date(year, month, monday - 7), new Date(year, month, monday - 1));
    case "this-month":
      return days(new Date(year, month, 1), new Date(year, month + 1, 0));
    case "last-month":
      return days(new Date(year, month - 1, 1), new Date(year, month, 0));
    case "this-year":
      return days(new Date(year, 0, 1), new Date(year, 11, 31));
    case "all-time":
      return null;
  }
}
