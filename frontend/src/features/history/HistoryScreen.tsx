import { useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { useLocation, useNavigate } from "react-router";
import { GlassCard } from "@/components/GlassCard";
import { Button } from "@/components/ui/button";
import { WindowedList } from "@/components/WindowedList";
import type { Session } from "@/lib/backend";
import { historyAddress, readHistoryFilter, type HistoryFilter } from "@/lib/historyFilter";
import { rangeSeconds } from "@/lib/dayRange";
import { EditSessionDialog } from "./EditSessionDialog";
import { FilterChips } from "./FilterChips";
import { DayHeading, SessionRow } from "./HistoryRows";
import { historyItems, type HistoryItem } from "./historyItems";
import { startHistoryVisit, useHistoryStore, type HistoryQuery } from "./historyStore";
import { deleteWithUndo } from "./sessionChanges";
import { TransferButtons } from "./TransferButtons";

/** Every row, heading or session, is this tall: the list places rows by index. */
export const ROW_HEIGHT = 48;

const deleteSession = (session: Session) => void deleteWithUndo(session);
const itemKey = (item: HistoryItem) => item.key;

function Notice({ children }: { children: ReactNode }) {
  return <div className="flex h-full flex-col items-center justify-center gap-3 px-6 text-center text-white/60">{children}</div>;
}

/** The filter the address asks for, the same object while the address stays. */
function useAddressFilter(): [HistoryFilter, (filter: HistoryFilter) => void] {
  const { search } = useLocation();
  const navigate = useNavigate();
  const filter = useMemo(() => readHistoryFilter(new URLSearchParams(search)), [search]);
  return [filter, (changed) => void navigate(historyAddress(changed))];
}

const queryOf = ({ label, range }: HistoryFilter): HistoryQuery => ({ label, ...rangeSeconds(range ?? null) });

export function HistoryScreen() {
  const [filter, setFilter] = useAddressFilter();
  const sessions = useHistoryStore((s) => s.sessions);
  const partialDay = useHistoryStore((s) => s.partialDay);
  const complete = useHistoryStore((s) => s.complete);
  const failed = useHistoryStore((s) => s.failed);
  const loadMore = useHistoryStore((s) => s.loadMore);
  const [editing, setEditing] = useState<Session | null>(null);
  const { t } = useLingui();

  // Afresh on every visit and filter: sessions may have been saved or
  // imported since. Before the first paint, so the last rows never flash.
  useLayoutEffect(() => startHistoryVisit(queryOf(filter)), [filter]);

  const items = useMemo(() => historyItems(sessions, partialDay), [sessions, partialDay]);
  const renderItem = useCallback(
    (item: HistoryItem) =>
      item.kind === "day" ? (
        <DayHeading day={item} />
      ) : (
        <SessionRow session={item.session} onEdit={setEditing} onDelete={deleteSession} />
      ),
    [],
  );
  const retry = () => void loadMore();

  let body;
  if (sessions.length > 0) {
    body = (
      <WindowedList
        label={t`Sessions`}
        items={items}
        itemKey={itemKey}
        renderItem={renderItem}
        rowHeight={ROW_HEIGHT}
        onNearEnd={loadMore}
        className="h-full px-2"
      />
    );
  } else if (complete && (filter.label !== undefined || filter.range)) {
    body = (
      <Notice>
        <p className="text-lg text-white/80">
          <Trans>No sessions match this filter</Trans>
        </p>
      </Notice>
    );
  } else if (complete) {
    body = (
      <Notice>
        <p className="text-lg text-white/80">
          <Trans>No sessions yet</Trans>
        </p>
        <p className="text-sm">
          <Trans>Every run of a minute or more is kept here.</Trans>
        </p>
      </Notice>
    );
  } else if (!failed) {
    body = (
      <Notice>
        <Trans>Loading…</Trans>
      </Notice>
    );
  }

  return (
    <div className="mx-auto flex h-screen w-full max-w-4xl flex-col gap-6 px-6 pt-16 pb-8 text-white">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-3xl font-semibold">
          <Trans>History</Trans>
        </h1>
        <TransferButtons />
      </div>
      <FilterChips filter={filter} onChange={setFilter} />
      {failed && (
        <div
          role="alert"
          className="flex items-center justify-between gap-4 rounded-xl border border-red-300/30 bg-red-500/15 px-4 py-2 text-sm text-red-100"
        >
          <Trans>Couldn't load the sessions</Trans>
          <Button variant="ghost" onClick={retry}>
            <Trans>Try again</Trans>
          </Button>
        </div>
      )}
      <GlassCard className="min-h-0 flex-1 gap-0 py-2">{body}</GlassCard>
      <EditSessionDialog session={editing} onClose={() => setEditing(null)} />
    </div>
  );
}
