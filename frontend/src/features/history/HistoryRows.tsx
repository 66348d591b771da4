import { memo } from "react";
import { Pencil, Trash2 } from "lucide-react";
import { Button } from "@/components/ui/button";
import type { Session } from "@/lib/backend";
import { dateKey, formatLength, formatTimeOfDay } from "@/lib/formats";
import type { DayItem } from "./historyItems";

/** "Today", "Yesterday", or the date in full. */
function dayName(date: string, now: Date): string {
  if (date === dateKey(now)) return "Today";
  if (date === dateKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1))) return "Yesterday";
  const [year, month, day] = date.split("-").map(Number);
  return new Date(year, month - 1, day).toLocaleDateString(undefined, {
    weekday: "long",
    day: "numeric",
    month: "long",
    year: "numeric",
  });
}

export const DayHeading = memo(function DayHeading({ day }: { day: DayItem }) {
  return (
    <div data-testid="history-day" className="flex h-full items-end justify-between px-4 pb-2 text-sm">
      <h2 className="font-medium text-white/80">{dayName(day.date, new Date())}</h2>
      {/* No figure while a partly loaded day's whole total is on its way. */}
      <span className="tabular-nums text-white/60">{day.seconds === null ? "" : formatLength(day.seconds)}</span>
    </div>
  );
});

type SessionRowProps = {
  session: Session;
  onEdit: (session: Session) => void;
  onDelete: (session: Session) => void;
};

export const SessionRow = memo(function SessionRow({ session, onEdit, onDelete }: SessionRowProps) {
  return (
    <div
      data-testid="history-row"
      data-session-id={session.id}
      className="flex h-full items-center gap-4 rounded-lg px-4 text-sm transition hover:bg-white/5"
    >
      <span className="w-20 shrink-0 tabular-nums">{formatTimeOfDay(new Date(session.startedAt * 1000))}</span>
      <span className="w-24 shrink-0 tabular-nums text-white/70">{formatLength(session.durationSec)}</span>
      {session.label ? (
        <span className="min-w-0 flex-1 truncate" title={session.label}>
          {session.label}
        </span>
      ) : (
        <span className="flex-1 text-white/40">No label</span>
      )}
      <Button variant="ghost" size="icon" title="Edit" aria-label="Edit" onClick={() => onEdit(session)}>
        <Pencil />
      </Button>
      <Button variant="ghost" size="icon" title="Delete" aria-label="Delete" onClick={() => onDelete(session)}>
        <Trash2 />
      </Button>
    </div>
  );
});
