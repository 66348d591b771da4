import { useMemo, useState, type ReactNode } from "react";
import { plural } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
import { GlassCard } from "@/components/GlassCard";
import { CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import type { DayTotal, Summary } from "@/lib/backend";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { goalDaysInARow } from "@/lib/coach/goalDays";
import { formatDuration, formatNumber } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { useFollowedAnswer } from "@/lib/useBackendAnswer";
import { ActivityHeatMap } from "./ActivityHeatMap";
import { FocusChart } from "./FocusChart";
import { TopLabelsCard } from "./TopLabelsCard";
import { buildDayMap, chartSeries, weekColumns } from "./activity";
import { takeStatsAnswers } from "./statsAnswers";

function FigureCard({ title, value, detail }: { title: string; value: string; detail?: string }) {
  return (
    <GlassCard>
      <CardHeader className="pb-1">
        <CardTitle className="text-sm font-normal text-white/60">{title}</CardTitle>
      </CardHeader>
      <CardContent className="text-2xl font-semibold">
        {value}
        {detail && <div className="text-sm font-normal text-white/50">{detail}</div>}
      </CardContent>
    </GlassCard>
  );
}

type SectionCardProps = { title: string; contentClassName: string; children: ReactNode };

function SectionCard({ title, contentClassName, children }: SectionCardProps) {
  return (
    <GlassCard>
      <CardHeader>
        <CardTitle className="text-base font-normal text-white/70">{title}</CardTitle>
      </CardHeader>
      <CardContent className={contentClassName}>{children}</CardContent>
    </GlassCard>
  );
}

/** The six figures; zeros until the summary arrives. */
function SummaryFigures({ summary, days }: { summary: Partial<Summary> | undefined; days: DayTotal[] }) {
  const streak = summary?.streakDay ?? 0;
  const goalMinutes = useCoachSettings((s) => s.dailyGoalMinutes);
  const weeklyGoalMinutes = useCoachSettings((s) => s.weeklyGoalMinutes);
  const goalRun = useMemo(() => goalDaysInARow(buildDayMap(days), goalMinutes, new Date()), [days, goalMinutes]);
  const locale = useLocale();
  const { t } = useLingui();
  const duration = (seconds: number | undefined) => formatDuration(seconds ?? 0, locale);
  const weekGoal = duration(weeklyGoalMinutes * 60);
  const dayCount = (count: number) => plural(count, { one: "# day", other: "# days" });
  return (
    <>
      <div className="grid grid-cols-2 gap-4 sm:grid-cols-4">
        <FigureCard title={t`Today`} value={duration(summary?.todaySec)} />
        <FigureCard
          title={t`This week`}
          value={duration(summary?.weekSec)}
          detail={weeklyGoalMinutes > 0 ? t`of ${weekGoal} goal` : undefined}
        />
        <FigureCard title={t`This month`} value={duration(summary?.monthSec)} />
        <FigureCard title={t`All time`} value={duration(summary?.totalSec)} />
      </div>
      <div className={goalMinutes > 0 ? "grid grid-cols-3 gap-4" : "grid grid-cols-2 gap-4"}>
        <FigureCard title={t`Current streak`} value={dayCount(streak)} />
        {goalMinutes > 0 && <FigureCard title={t`Goal days in a row`} value={dayCount(goalRun)} />}
        <FigureCard title={t`Sessions`} value={formatNumber(summary?.sessions ?? 0, locale)} />
      </div>
    </>
  );
}

/** The 30-day chart and the year's heat map; empty until the day totals arrive. */
function DayCharts({ days }: { days: DayTotal[] }) {
  const goalMinutes = useCoachSettings((s) => s.dailyGoalMinutes);
  const { columns, series } = useMemo(() => {
    const dayMap = buildDayMap(days);
    const now = new Date();
    return { columns: weekColumns(dayMap, now), series: chartSeries(dayMap, now) };
  }, [days]);
  const { t } = useLingui();
  return (
    <>
      <SectionCard title={t`Last 30 days`} contentClassName="h-56">
        <FocusChart series={series} />
      </SectionCard>
      <SectionCard title={t`Activity`} contentClassName="flex gap-1 overflow-x-auto pb-2">
        <ActivityHeatMap columns={columns} goalSec={goalMinutes * 60} />
      </SectionCard>
    </>
  );
}

const NO_DAYS: DayTotal[] = [];

/**
 * Both answers are asked for at once and each fills only its own part. A
 * part whose call failed is left out under one message, rather than shown
 * as zeros that would read as "no focus yet". `report`, the range report's
 * card, comes last.
 */
export function StatsScreen({ report }: { report?: ReactNode }) {
  // Once per visit; asked for already if the user was seen heading here.
  const [answers] = useState(takeStatsAnswers);
  const summary = useFollowedAnswer(answers.summary);
  const days = useFollowedAnswer(answers.days);
  const failed = summary.status === "failed" || days.status === "failed";
  return (
    <div className="mx-auto min-h-screen w-full max-w-4xl space-y-6 px-6 py-16 text-white">
      <h1 className="text-3xl font-semibold">
        <Trans>Stats</Trans>
      </h1>
      {failed && (
        <p role="alert" className="rounded-xl border border-red-300/30 bg-red-500/15 px-4 py-3 text-sm text-red-100">
          <Trans>Couldn't load statistics</Trans>
        </p>
      )}
      {summary.status !== "failed" && (
        <SummaryFigures
          summary={summary.status === "answered" ? (summary.value ?? undefined) : undefined}
          days={days.status === "answered" ? (days.value ?? NO_DAYS) : NO_DAYS}
        />
      )}
      {days.status !== "failed" && <DayCharts days={days.status === "answered" ? (days.value ?? NO_DAYS) : NO_DAYS} />}
      <TopLabelsCard />
      {report}
    </div>
  );
}
