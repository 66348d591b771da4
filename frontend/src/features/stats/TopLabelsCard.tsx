import { Trans, useLingui } from "@lingui/react/macro";
import { GlassCard } from "@/components/GlassCard";
import { CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import { LabelBars } from "@/components/LabelBars";
import { GetLabelTotals } from "@/lib/backend";
import { localWeekStart, nowUnix } from "@/lib/localDays";
import { useBackendAnswer } from "@/lib/useBackendAnswer";

const SHOWN_LABELS = 5;

/** Focus time by label since Monday 00:00, the start of the back end's week. */
export function TopLabelsCard() {
  const totals = useBackendAnswer(() => GetLabelTotals(localWeekStart(new Date()), nowUnix() + 1));
  const { t } = useLingui();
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
    content = <LabelBars name={t`Top labels`} totals={totals.value.slice(0, SHOWN_LABELS)} />;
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
