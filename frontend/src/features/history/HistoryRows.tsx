import { memo } from "react";
import { t } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
import { Pencil, Trash2 } from "lucide-react";
import { Button } from "@/components/ui/button";
import type { Session } from "@/lib/backend";
import { dateKey, dayOfKey, formatDate, formatLength, formatTimeOfDay } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import type { DayItem } from "./historyItems";

/** "Today", "Yesterday", or the date in full. */
function dayName(date: string, now: Date, locale: string): string {
  if (date === dateKey(now)) return t`Today`;
  if (date === dateKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1))) return t`Yesterday`;
  return formatDate(dayOfKey(date), locale, { weekday: "long", day: "numeric", month: "long", year: "numeric" });
}

export const DayHeading = memo(function DayHeading({ day }: { day: DayItem }) {
  const locale = useLocale();
  return (
    <div data-testid="history-day" className="flex h-full items-end justify-between gap-4 px-4 pb-2 text-sm">
      <h2 className="min-w-0 truncate font-medium text-white/80">{dayName(day.date, new Date(), locale)}</h2>
      {/* No figure while a partly loaded day's whole total is on its way. */}
      <span className="shrink-0 tabular-nums text-white/60">
        {day.seconds === null ? "" : formatLength(day.seconds, locale)}
      </span>
    </div>
  );
});

type SessionRowProps = {
  session: Session;
  onEdit: (session: Session) => void;
  onDelete: (session: Session) => void;
};

export const SessionRow = memo(function SessionRow({ session, onEdit, onDelete }: SessionRowProps) {
  const locale = useLocale();
  const { t } = useLingui();
  return (
    <div
      data-testid="history-row"
      data-session-id={session.id}
      className="flex h-full items-center gap-4 rounded-lg px-4 text-sm transition hover:bg-white/5"
    >
      <span className="w-20 shrink-0 tabular-nums">{formatTimeOfDay(new Date(session.startedAt * 1000), locale)}</span>
      <span className="w-32 shrink-0 tabular-nums text-white/70">{formatLength(session.durationSec, locale)}</span>
      {session.label ? (
        <span className="min-w-0 flex-1 truncate" title={session.label}>
          {session.label}
        </span>
      ) : (
        <span className="min-w-0 flex-1 truncate text-white/40">
          <Trans>No label</Trans>
        </span>
      )}
      <Button variant="ghost" size="icon" title={t`Edit`} aria-label={t`Edit`} onClick={() => onEdit(session)}>
        <Pencil />
      </Button>
      <Button variant="ghost" size="icon" title={t`Delete`} aria-label={t`Delete`} onClick={() => onDelete(session)}>
        <Trash2 />
      </Button>
    </div>
  );
});
