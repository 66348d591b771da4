import { GlassCard } from "@/components/GlassCard";
import { CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import { GetLabelTotals, type LabelTotal } from "@/lib/backend";
import { formatDuration } from "@/lib/formats";
import { localWeekStart, nowUnix } from "@/lib/localDays";
import { useBackendAnswer } from "@/lib/useBackendAnswer";

const SHOWN_LABELS = 5;

/** The week's labels with the most focus time, each with a bar against the first. */
function LabelBars({ totals }: { totals: LabelTotal[] }) {
  const top = totals.slice(0, SHOWN_LABELS);
  const most = Math.max(1, top[0]?.seconds ?? 0);
  return (
    <ol aria-label="Top labels" className="space-y-3">
      {top.map((total) => (
        <li key={total.label} className="space-y-1">
          <div className="flex items-baseline justify-between gap-4 text-sm">
            <span className="min-w-0 truncate" title={total.label}>
              {total.label}
            </span>
            <span className="shrink-0 tabular-nums text-white/60">
              {formatDuration(total.seconds)} · {total.sessions} {total.sessions === 1 ? "session" : "sessions"}
            </span>
          </div>
          <div aria-hidden="true" className="h-1.5 rounded-full bg-white/5">
            <div className="h-full rounded-full bg-emerald-400/80" style={{ width: `${(100 * total.seconds) / most}%` }} />
          </div>
        </li>
      ))}
    </ol>
  );
}

/** Focus time by label since Monday 00:00, the start of the back end's week. */
export function TopLabelsCard() {
  const totals = useBackendAnswer(() => GetLabelTotals(localWeekStart(new Date()), nowUnix() + 1));
  let content;
  if (totals.status === "failed") content = <p className="text-sm text-white/60">Couldn't load the labels.</p>;
  else if (totals.status === "loading") content = null;
  else if (totals.value.length === 0) content = <p className="text-sm text-white/60">No labelled sessions this week.</p>;
  else content = <LabelBars totals={totals.value} />;
  return (
    <GlassCard>
      <CardHeader>
        <CardTitle className="text-base font-normal text-white/70">Top labels this week</CardTitle>
      </CardHeader>
      <CardContent>{content}</CardContent>
    </GlassCard>
  );
}
