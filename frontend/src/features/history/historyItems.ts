import type { Session } from "@/lib/backend";
import { dateKey } from "@/lib/formats";
import type { PartialDay } from "./historyStore";

export type DayItem = {
  kind: "day";
  key: string;
  date: string;
  /** The day's focus time; null while the whole of a partly loaded day is not known. */
  seconds: number | null;
};
export type SessionItem = { kind: "session"; key: number; session: Session };
export type HistoryItem = DayItem | SessionItem;

/**
 * The rows of the list: a heading before each local day's sessions. A
 * day's total is the sum of its rows when all of them are loaded; the oldest
 * day may be loaded only in part, and then shows the back end's figure.
 */
export function historyItems(sessions: readonly Session[], partialDay: PartialDay | null): HistoryItem[] {
  const items: HistoryItem[] = [];
  let day: DayItem | undefined;
  for (const session of sessions) {
    const date = dateKey(new Date(session.startedAt * 1000));
    if (day?.date !== date) {
      day = { kind: "day", key: `day-${date}`, date, seconds: 0 };
      items.push(day);
    }
    day.seconds = (day.seconds ?? 0) + session.durationSec;
    items.push({ kind: "session", key: session.id, session });
  }
  if (day !== undefined && day.date === partialDay?.date) day.seconds = partialDay.seconds;
  return items;
}
