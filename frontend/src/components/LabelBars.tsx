import { plural } from "@lingui/core/macro";
import { Trans } from "@lingui/react/macro";
import type { LabelTotal } from "@/lib/backend";
import { formatDuration } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";

type LabelBarsProps = {
  /** Most focus first. */
  totals: LabelTotal[];
  /** The list's accessible name. */
  name: string;
  /** Makes each row a button that picks its label. */
  onPick?: (label: string) => void;
};

const sessionCount = (count: number) => plural(count, { one: "# session", other: "# sessions" });

function LabelLine({ total }: { total: LabelTotal }) {
  const locale = useLocale();
  return (
    <div className="flex items-baseline justify-between gap-4 text-sm">
      {total.label ? (
        <span className="min-w-0 truncate" title={total.label}>
          {total.label}
        </span>
      ) : (
        <span className="text-white/50">
          <Trans>No label</Trans>
        </span>
      )}
      <span className="shrink-0 tabular-nums text-white/60">
        {formatDuration(total.seconds, locale)} · {sessionCount(total.sessions)}
      </span>
    </div>
  );
}

/** Focus time by label, each with a bar against the first. */
export function LabelBars({ totals, name, onPick }: LabelBarsProps) {
  const most = Math.max(1, totals[0]?.seconds ?? 0);
  return (
    <ol aria-label={name} className="space-y-3">
      {totals.map((total) => {
        const bar = (
          <div aria-hidden="true" className="h-1.5 rounded-full bg-white/5">
            <div className="h-full rounded-full bg-emerald-400/80" style={{ width: `${(100 * total.seconds) / most}%` }} />
          </div>
        );
        return (
          <li key={total.label}>
            {onPick ? (
              <button
                type="button"
                onClick={() => onPick(total.label)}
                className="-mx-2 block w-[calc(100%+1rem)] space-y-1 rounded-md px-2 py-1 text-start transition hover:bg-white/10"
              >
                <LabelLine total={total} />
                {bar}
              </button>
            ) : (
              <div className="space-y-1">
                <LabelLine total={total} />
                {bar}
              </div>
            )}
          </li>
        );
      })}
    </ol>
  );
}
