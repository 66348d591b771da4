import { create } from "zustand";
import { GetDailyTotals, GetReport, ListSessions, ListSessionsWithLabel, type Session } from "@/lib/backend";
import { askedAhead } from "@/lib/askedAhead";
import { dateKey } from "@/lib/formats";
import { localDayStart, nextLocalDayStart } from "@/lib/localDays";

export const PAGE_SIZE = 200;
// Every second the bridge can carry exactly: the list covers all sessions,
// imported ones dated oddly included.
export const HISTORY_FROM = Number.MIN_SAFE_INTEGER;
export const HISTORY_TO = Number.MAX_SAFE_INTEGER;

/** The sessions listed: those starting in [from, to), of one label when given ("" is none). */
export type HistoryQuery = { label?: string; from: number; to: number };

export const ALL_SESSIONS: HistoryQuery = { from: HISTORY_FROM, to: HISTORY_TO };

/** The oldest loaded day while only its newer part is loaded: its whole total from the back end. */
export type PartialDay = { date: string; seconds: number | null };

type HistoryData = {
  query: HistoryQuery;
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
  /** Starts again from the newest session, of this query or the current one. */
  reload(query?: HistoryQuery): Promise<void>;
  /** Loads the next page unless one is on its way or all are loaded. */
  loadMore(): Promise<void>;
  remove(id: number): void;
  /** Puts a session in its place, or leaves it for a later page when it starts before the loaded part. */
  insert(session: Session): void;
  /** Takes the stored form of an edited session in place of the old one. */
  replace(session: Session): void;
};

const INITIAL: HistoryData = {
  query: ALL_SESSIONS,
  sessions: [],
  loadedFrom: HISTORY_TO,
  complete: false,
  loading: false,
  failed: false,
  partialDay: null,
};

const sameQuery = (a: HistoryQuery, b: HistoryQuery) => a.label === b.label && a.from === b.from && a.to === b.to;

const matches = ({ label, from, to }: HistoryQuery, session: Session) =>
  (label === undefined || session.label === label) && from <= session.startedAt && session.startedAt < to;

/** The whole focus of the day holding `at` among the sessions listed; a query's dates are whole days. */
async function dayTotal({ label }: HistoryQuery, at: number): Promise<number> {
  const [from, next] = [localDayStart(at), nextLocalDayStart(at)];
  if (label !== undefined) {
    const { labels } = await GetReport(from, next, 0);
    return labels.find((total) => total.label === label)?.seconds ?? 0;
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
    const { complete, loadedFrom, partialDay, query } = get();
    const request = ++partialRequest;
    if (complete || loadedFrom === query.to) {
      set({ partialDay: null });
      return;
    }
    const date = dateKey(new Date(loadedFrom * 1000));
    // The figure shown stays until the new one comes; a new day shows none yet.
    if (partialDay?.date !== date) set({ partialDay: { date, seconds: null } });
    let seconds: number | null;
    try {
      seconds = await dayTotal(query, loadedFrom);
    } catch {
      seconds = null;
    }
    if (request === partialRequest) set({ partialDay: { date, seconds } });
  }

  const inLoadedPart = (session: Session) =>
    matches(get().query, session) && (get().complete || session.startedAt >= get().loadedFrom);

  return {
    ...INITIAL,

    async reload(query = get().query) {
      generation += 1;
      partialRequest += 1;
      set({ ...INITIAL, query, loadedFrom: query.to });
      await get().loadMore();
    },

    async loadMore() {
      const { loading, complete, loadedFrom, query } = get();
      if (loading || complete) return;
      const current = generation;
      set({ loading: true, failed: false });
      let page: Session[];
      try {
        page =
          query.label === undefined
            ? await ListSessions(query.from, loadedFrom, PAGE_SIZE)
            : await ListSessionsWithLabel(query.label, query.from, loadedFrom, PAGE_SIZE);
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

/** A visit starts afresh, unless its first page was asked for on the way here, of the same query. */
export function startHistoryVisit(query: HistoryQuery = ALL_SESSIONS) {
  const taken = ahead.take();
  if (!taken || !sameQuery(query, useHistoryStore.getState().query)) void useHistoryStore.getState().reload(query);
}

/** Back to the state before the first visit; for tests. */
export function resetHistoryStore() {
  ahead.drop();
  generation += 1;
  partialRequest += 1;
  useHistoryStore.setState(INITIAL);
}
