import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { Trans, useLingui } from "@lingui/react/macro";
import clsx from "clsx";
import { GlassCard } from "@/components/GlassCard";
import { LabelBars } from "@/components/LabelBars";
import { CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import { GetReport, type Report } from "@/lib/backend";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { formatDuration, formatNumber } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { historyAddress } from "@/lib/historyFilter";
import { dateOfKey, rangeSeconds, type DayRange } from "@/lib/dayRange";
import type { BackendAnswer } from "@/lib/useBackendAnswer";
import { useReportRange } from "./reportRangeStore";
import { presetRange, RANGE_CHOICES } from "./reportRanges";

/** The range's report from the store; the last one stays shown while the next is on its way. */
function useReport(range: DayRange | null, dailyGoalSec: number): BackendAnswer<Report> {
  const [answer, setAnswer] = useState<BackendAnswer<Report>>({ status: "loading" });
  const { from, to } = rangeSeconds(range);
  useEffect(() => {
    let live = true;
    GetReport(from, to, dailyGoalSec).then(
      (value) => live && setAnswer({ status: "answered", value }),
      () => live && setAnswer({ status: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [from, to, dailyGoalSec]);
  return answer;
}

function RangePicker() {
  const choice = useReportRange((s) => s.choice);
  const choose = useReportRange((s) => s.choose);
  const { t, i18n } = useLingui();
  return (
    <div role="group" aria-label={t`Range`} className="flex flex-wrap gap-1">
      {RANGE_CHOICES.map((option) => (
        <button
          key={option.choice}
          type="button"
          aria-pressed={option.choice === choice}
          onClick={() => choose(option.choice)}
          className={clsx(
            "rounded-full px-3 py-1 text-sm transition",
            option.choice === choice ? "bg-white text-black" : "text-white/70 hover:bg-white/10",
          )}
        >
          {i18n._(option.name)}
        </button>
      ))}
    </div>
  );
}

const DATE_FIELD = "rounded-md border border-white/15 bg-black/40 px-2 py-1 text-sm [color-scheme:dark]";

/** The two dates of a range of one's own; the other moves along rather than cross. */
function DateFields() {
  const { first, last } = useReportRange((s) => s.dates);
  const setDates = useReportRange((s) => s.setDates);
  const { t } = useLingui();
  const change = (end: keyof DayRange, key: string) => {
    if (!dateOfKey(key)) return; // a half-typed date
    if (end === "first") setDates({ first: key, last: key > last ? key : last });
    else setDates({ first: key < first ? key : first, last: key });
  };
  return (
    <div className="flex flex-wrap items-center gap-2 text-sm text-white/70">
      <input type="date" aria-label={t`First day`} className={DATE_FIELD} value={first} onChange={(e) => change("first", e.target.value)} />
      <Trans comment="Between the first and the last day of a range">to</Trans>
      <input type="date" aria-label={t`Last day`} className={DATE_FIELD} value={last} onChange={(e) => change("last", e.target.value)} />
    </div>
  );
}

function Figure({ name, value }: { name: string; value: string }) {
  return (
    <div>
      <dt className="text-sm text-white/60">{name}</dt>
      <dd className="text-xl font-semibold tabular-nums">{value}</dd>
    </div>
  );
}

function ReportBody({ report, range, goalMinutes }: { report: Report; range: DayRange | null; goalMinutes: number }) {
  const navigate = useNavigate();
  const openHistory = (label: string) => void navigate(historyAddress({ label, range: range ?? undefined }));
  const locale = useLocale();
  const { t } = useLingui();
  const goalDays = formatNumber(report.goalDays, locale);
  const days = formatNumber(report.days, locale);
  return (
    <>
      <dl className="grid grid-cols-2 gap-4 sm:grid-cols-4">
        <Figure name={t`Total`} value={formatDuration(report.totalSec, locale)} />
        <Figure name={t`Daily average`} value={formatDuration(report.dailyAverageSec, locale)} />
        <Figure name={t`Goal days`} value={goalMinutes > 0 ? t`${goalDays} of ${days}` : t`No daily goal`} />
        <Figure name={t`Sessions`} value={formatNumber(report.sessions, locale)} />
      </dl>
      {report.labels.length === 0 ? (
        <p className="text-sm text-white/60">
          <Trans>No sessions in this range.</Trans>
        </p>
      ) : (
        <LabelBars name={t`Focus by label`} totals={report.labels} onPick={openHistory} />
      )}
    </>
  );
}

/**
 * Where the time went over a chosen range: its total, daily average, days
 * that met the daily goal, and focus by label, all summed by the store. A
 * label opens the history of that label over the same range.
 */
export function ReportCard() {
  const choice = useReportRange((s) => s.choice);
  const dates = useReportRange((s) => s.dates);
  const goalMinutes = useCoachSettings((s) => s.dailyGoalMinutes);
  const range = choice === "dates" ? dates : presetRange(choice, new Date());
  const report = useReport(range, goalMinutes * 60);
  return (
    <GlassCard>
      <CardHeader>
        <CardTitle className="text-base font-normal text-white/70">
          <Trans>Report</Trans>
        </CardTitle>
      </CardHeader>
      <CardContent className="space-y-5">
        <RangePicker />
        {choice === "dates" && <DateFields />}
        {report.status === "failed" && (
          <p className="text-sm text-white/60">
            <Trans>Couldn't load the report.</Trans>
          </p>
        )}
        {report.status === "answered" && <ReportBody report={report.value} range={range} goalMinutes={goalMinutes} />}
      </CardContent>
    </GlassCard>
  );
}
