import { dateOfKey, type DayRange } from "./dayRange";

/**
 * Which sessions the history screen lists: one label's ("" is the sessions
 * without one), those of a range of days, or both. The screen's address
 * carries it, so a report can link to it and the back button returns.
 */
export type HistoryFilter = { label?: string; range?: DayRange };

const HISTORY_PATH = "/history";

export function historyAddress({ label, range }: HistoryFilter): string {
  const params = new URLSearchParams();
  if (label !== undefined) params.set("label", label);
  if (range) {
    params.set("from", range.first);
    params.set("to", range.last);
  }
  const query = params.toString();
  return query ? `${HISTORY_PATH}?${query}` : HISTORY_PATH;
}

/** The filter an address asks for; a part that does not read as one is left out. */
export function readHistoryFilter(params: URLSearchParams): HistoryFilter {
  const filter: HistoryFilter = {};
  const label = params.get("label");
  if (label !== null) filter.label = label;
  const first = params.get("from") ?? "";
  const last = params.get("to") ?? "";
  // Keys of real dates compare as the dates do.
  if (dateOfKey(first) && dateOfKey(last) && first <= last) filter.range = { first, last };
  return filter;
}
