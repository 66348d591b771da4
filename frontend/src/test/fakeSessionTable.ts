import { vi } from "vitest";
import type { BackendApi, DayTotal, LabelTotal, Session } from "@/lib/backend";
import { dateKey } from "@/lib/formats";

const newestFirst = (a: Session, b: Session) => b.startedAt - a.startedAt || b.id - a.id;

/**
 * The back end's session methods over a list in memory, answering as the
 * bridge does: pages newest first that never split one start second,
 * deletes that hand the row back, restores that keep its id.
 */
export function fakeSessionTable(initial: Session[]) {
  let rows = [...initial];
  const find = (id: number) => rows.find((row) => row.id === id);

  const pageOf = (listed: Session[], from: number, to: number, limit: number) => {
    const inRange = listed.filter((row) => from <= row.startedAt && row.startedAt < to).sort(newestFirst);
    const page = inRange.slice(0, limit);
    const last = page.at(-1);
    const sameSecond = inRange.slice(limit).filter((row) => row.startedAt === last?.startedAt);
    return [...page, ...sameSecond];
  };

  const methods = {
    ListSessions: vi.fn(async (from: number, to: number, limit: number) => pageOf(rows, from, to, limit)),
    ListSessionsWithLabel: vi.fn(async (label: string, from: number, to: number, limit: number) =>
      pageOf(
        rows.filter((row) => row.label === label),
        from,
        to,
        limit,
      ),
    ),
    DeleteSession: vi.fn(async (id: number) => {
      const row = find(id);
      if (!row) throw `no session with id ${id}`;
      rows = rows.filter((kept) => kept !== row);
      return row;
    }),
    RestoreSession: vi.fn(async (session: Session) => {
      if (find(session.id)) throw `a session with id ${session.id} already exists`;
      rows.push({ ...session });
      return { ...session };
    }),
    UpdateSession: vi.fn(async (session: Session) => {
      const row = find(session.id);
      if (!row) throw `no session with id ${session.id}`;
      const { startedAt, durationSec, label } = session;
      const stored = { ...row, startedAt, durationSec, label, endedAt: startedAt + durationSec };
      rows = rows.map((kept) => (kept === row ? stored : kept));
      return stored;
    }),
    // The labels of a range only, the part the history asks for.
    GetReport: vi.fn(async (from: number, to: number) => {
      const labels = new Map<string, LabelTotal>();
      for (const row of rows) {
        if (row.startedAt < from || row.startedAt >= to) continue;
        const total = labels.get(row.label) ?? { label: row.label, seconds: 0, sessions: 0 };
        labels.set(row.label, { ...total, seconds: total.seconds + row.durationSec, sessions: total.sessions + 1 });
      }
      return { totalSec: 0, sessions: 0, days: 0, dailyAverageSec: 0, goalDays: 0, labels: [...labels.values()] };
    }),
    GetDailyTotals: vi.fn(async (from: number, to: number) => {
      const totals = new Map<string, number>();
      for (const row of rows) {
        if (row.startedAt < from || row.startedAt > to) continue;
        const date = dateKey(new Date(row.startedAt * 1000));
        totals.set(date, (totals.get(date) ?? 0) + row.durationSec);
      }
      return [...totals].sort().map(([date, seconds]): DayTotal => ({ date, seconds }));
    }),
  } satisfies Partial<BackendApi>;

  return { methods, rows: () => [...rows].sort(newestFirst) };
}

/** `count` sessions, one every `stepSec` going back from `newest` (Unix seconds); ids count up from the oldest. */
export function sessionsBack(count: number, newest: number, stepSec: number, durationSec = 1500): Session[] {
  return Array.from({ length: count }, (_, i) => ({
    id: count - i,
    startedAt: newest - i * stepSec,
    endedAt: newest - i * stepSec + durationSec,
    durationSec,
    plannedSec: 0,
    label: "",
    completed: false,
  }));
}
