import { memo } from "react";
import { plural, t } from "@lingui/core/macro";
import { dayOfKey, formatDate, formatDuration } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { mergeClassNames } from "@/lib/utils";
import { HEAT_CLASSES, heatLevel, type DayCell } from "./activity";

/** One sentence for screen readers in place of the year of cells. */
function heatMapSummary(columns: DayCell[][], locale: string): string {
  const days = columns.flat().filter((cell) => cell.seconds > 0);
  if (days.length === 0) return t`No focus in the last year.`;
  const total = formatDuration(
    days.reduce((sum, cell) => sum + cell.seconds, 0),
    locale,
  );
  const count = days.length;
  return plural(count, {
    one: `Focus on # day in the last year, ${total} in total.`,
    other: `Focus on # days in the last year, ${total} in total.`,
  });
}

/**
 * Plain elements with native tooltips: a year of cells stays cheap to draw.
 * The cells are hidden from assistive technology, which reads the summary.
 */
export const ActivityHeatMap = memo(function ActivityHeatMap({
  columns,
  goalSec = 0,
}: {
  columns: DayCell[][];
  /** Days at or past it carry a ring; 0 is no goal. */
  goalSec?: number;
}) {
  const locale = useLocale();
  const goalMet = (cell: DayCell) => goalSec > 0 && cell.seconds >= goalSec;
  const cellTitle = (cell: DayCell) => {
    const date = formatDate(dayOfKey(cell.date), locale, { dateStyle: "medium" });
    const focus = formatDuration(cell.seconds, locale);
    return goalMet(cell) ? t`${date}: ${focus} · goal met` : t`${date}: ${focus}`;
  };
  return (
    <>
      <p className="sr-only">{heatMapSummary(columns, locale)}</p>
      {columns.map((column, index) => (
        <div key={index} aria-hidden="true" className="flex flex-col gap-1">
          {column.map((cell) => (
            <div
              key={cell.date}
              title={cellTitle(cell)}
              className={mergeClassNames(
                "size-3 rounded-sm",
                HEAT_CLASSES[heatLevel(cell.seconds)],
                goalMet(cell) && "ring-1 ring-white/70",
              )}
            />
          ))}
        </div>
      ))}
    </>
  );
});
