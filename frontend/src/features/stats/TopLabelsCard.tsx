import { plural } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
import { GlassCard } from "@/components/GlassCard";
import { CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import { GetLabelTotals, type LabelTotal } from "@/lib/backend";
import { formatDuration } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { localWeekStart, nowUnix } from "@/lib/localDays";
import { useBackendAnswer } from "@/lib/useBackendAnswer";

const SHOWN_LABELS = 5;

const sessionCount = (count: number) => plural(count, { one: "# session", other: "# sessions" });

/** The week's labels with the most focus time, each with a bar against the first. */
function LabelBars({ totals }: { totals: LabelTotal[] }) {
  const top = totals.slice(0, SHOWN_LABELS);
  const most = Math.max(1, top[0]?.seconds ?? 0);
  const locale = useLocale();
  const { t } = useLingui();
  return (
    <ol aria-label={t`Top labels`} className="space-y-3">
      {top.map((total) => (
        <li key={total.label} className="space-y-1">
          <div className="flex items-baseline justify-between gap-4 text-sm">
            <span className="min-w-0 truncate" title={total.label}>
              {total.label}
            </span>
            <span className="shrink-0 tabular-nums text-white/60">
              {formatDuration(total.seconds, locale)} ·{" "}
              {sessionCount(total.sessions)}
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
  if (totals.status === "failed") {
    content = (
      <p className="text-sm text-white/60">
        <Trans>Couldn't load the labels.</Trans>
      </p>
    );
  } else if (totals.status === "loading") {
    content = null;
  } else if (totals.value.length === 0) {
    content = (
      <p className="text-sm text-white/60">
        <Trans>No labelled sessions this week.</Trans>
      </p>
    );
  } else {
    content = <LabelBars totals={totals.value} />;
  }
  return (
    <GlassCard>
      <CardHeader>
        <CardTitle className="text-base font-normal text-white/70">
          <Trans>Top labels this week</Trans>
        </CardTitle>
      </CardHeader>
      <CardContent>{content}</CardContent>
    </GlassCard>
  );
}
