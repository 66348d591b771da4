import { create } from "zustand";
import { GetDailyTotals, GetReport, ListSessions, ListSessionsWithLabel, type Session } from "@/lib/backend";
import { askedAhead } from "@/lib/askedAhead";
import { dateKey } from "@/lib/formats";
import { sameFilter, type HistoryFilter } from "@/lib/historyFilter";
import { localDayStart, nextLocalDayStart, rangeSeconds } from "@/lib/localDays";

export const PAGE_SIZE = 200;
// Without a filter the list covers all sessions, imported ones dated oddly included.
export const { from: HISTORY_FROM, to: HISTORY_TO } = rangeSeconds(null);

/** The oldest loaded day while only its newer part is loaded: its whole total from the back end. */
export type PartialDay = { date: string; seconds: number | null };

type HistoryData = {
  /** Which sessions are listed; the empty filter lists all. */
  filter: HistoryFilter;
  /** Newest first: startedAt descending, then id descending, as the back end pages them. */
  sessions: Session[];
  /** Every session starting at or after this second is in `sessions`. */
  loadedFrom: number;
  /** Nothing older is left to load. */
  complete: boolean;
  loading: boolean;
  failed: boolean;
  partialDay: PartialDay | null;
};

type HistoryActions = {
  /** Starts again from the newest session, under this filter or the current one. */
  reload(filter?: HistoryFilter): Promise<void>;
  /** Loads the next page unless one is on its way or all are loaded. */
  loadMore(): Promise<void>;
  remove(id: number): void;
  /** Puts a session in its place, or leaves it for a later page when it starts before the loaded part. */
  insert(session: Session): void;
  /** Takes the stored form of an edited session in place of the old one. */
  replace(session: Session): void;
};

const INITIAL: HistoryData = {
  filter: {},
  sessions: [],
  loadedFrom: HISTORY_TO,
  complete: false,
  loading: false,
  failed: false,
  partialDay: null,
};

/** The filter's span of start seconds, [from, to); all of them without dates. */
const spanOf = (filter: HistoryFilter) => rangeSeconds(filter.range ?? null);

function matches(filter: HistoryFilter, session: Session) {
  const { from, to } = spanOf(filter);
  return (filter.label === undefined || session.label === filter.label) && from <= session.startedAt && session.startedAt < to;
}

/** The whole focus of the day holding `at` among the sessions the filter lists: only its days are whole in a range. */
async function dayTotal(filter: HistoryFilter, at: number): Promise<number> {
  const [from, next] = [localDayStart(at), nextLocalDayStart(at)];
  if (filter.label !== undefined) {
    const { labels } = await GetReport(from, next, 0);
    return labels.find((total) => total.label === filter.label)?.seconds ?? 0;
  }
  // Both ends included.
  const days = await GetDailyTotals(from, next - 1);
  return days.find((day) => day.date === dateKey(new Date(at * 1000)))?.seconds ?? 0;
}

const newerThan = (a: Session, b: Session) => a.startedAt > b.startedAt || (a.startedAt === b.startedAt && a.id > b.id);

function withSession(sessions: Session[], session: Session): Session[] {
  let low = 0;
  let high = sessions.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (newerThan(sessions[middle], session)) low = middle + 1;
    else high = middle;
  }
  return [...sessions.slice(0, low), session, ...sessions.slice(low)];
}

// A reload makes answers to earlier requests stale.
let generation = 0;
let partialRequest = 0;

export const useHistoryStore = create<HistoryData & HistoryActions>()((set, get) => {
  /** Asks for the whole total of the oldest loaded day when only part of it is loaded. */
  async function refreshPartialDay() {
    const { complete, loadedFrom, partialDay, filter } = get();
    const request = ++partialRequest;
    if (complete || loadedFrom === spanOf(filter).to) {
      set({ partialDay: null });
      return;
    }
    const date = dateKey(new Date(loadedFrom * 1000));
    // The figure shown stays until the new one comes; a new day shows none yet.
    if (partialDay?.date !== date) set({ partialDay: { date, seconds: null } });
    let seconds: number | null;
    try {
      seconds = await dayTotal(filter, loadedFrom);
    } catch {
      seconds = null;
    }
    if (request === partialRequest) set({ partialDay: { date, seconds } });
  }

  const inLoadedPart = (session: Session) =>
    matches(get().filter, session) && (get().complete || session.startedAt >= get().loadedFrom);

  return {
    ...INITIAL,

    async reload(filter = get().filter) {
      generation += 1;
      partialRequest += 1;
      set({ ...INITIAL, filter, loadedFrom: spanOf(filter).to });
      await get().loadMore();
    },

    async loadMore() {
      const { loading, complete, loadedFrom, filter } = get();
      if (loading || complete) return;
      const current = generation;
      set({ loading: true, failed: false });
      let page: Session[];
      try {
        const { from } = spanOf(filter);
        page =
          filter.label === undefined
            ? await ListSessions(from, loadedFrom, PAGE_SIZE)
            : await ListSessionsWithLabel(filter.label, from, loadedFrom, PAGE_SIZE);
      } catch {
        if (current === generation) set({ loading: false, failed: true });
        return;
      }
      if (current !== generation) return;
      // A page holds every session of its last second, so the next one starts below it.
      set({
        sessions: [...get().sessions, ...page],
        loadedFrom: page.at(-1)?.startedAt ?? loadedFrom,
        complete: page.length < PAGE_SIZE,
        loading: false,
      });
      await refreshPartialDay();
    },

    remove(id) {
      set({ sessions: get().sessions.filter((session) => session.id !== id) });
      void refreshPartialDay();
    },

    insert(session) {
      if (inLoadedPart(session)) set({ sessions: withSession(get().sessions, session) });
      void refreshPartialDay();
    },

    replace(session) {
      const others = get().sessions.filter((kept) => kept.id !== session.id);
      set({ sessions: inLoadedPart(session) ? withSession(others, session) : others });
      void refreshPartialDay();
    },
  };
});

const ahead = askedAhead<true>();

/** Loads the first page as the user heads for the screen, while the last one leaves. */
export function loadHistoryAhead() {
  ahead.start(() => {
    void useHistoryStore.getState().reload();
    return true;
  });
}

/** A visit starts afresh, unless its first page was asked for on the way here, under the same filter. */
export function startHistoryVisit(filter: HistoryFilter = {}) {
  const taken = ahead.take();
  if (!taken || !sameFilter(filter, useHistoryStore.getState().filter)) void useHistoryStore.getState().reload(filter);
}

/** Back to the state before the first visit; for tests. */
export function resetHistoryStore() {
  ahead.drop();
  generation += 1;
  partialRequest += 1;
  useHistoryStore.setState(INITIAL);
}
