import { memo } from "react";
import { formatDuration } from "@/lib/formats";
import { mergeClassNames } from "@/lib/utils";
import { HEAT_CLASSES, heatLevel, type DayCell } from "./activity";

/** One sentence for screen readers in place of the year of cells. */
function heatMapSummary(columns: DayCell[][]): string {
  const days = columns.flat().filter((cell) => cell.seconds > 0);
  if (days.length === 0) return "No focus in the last year.";
  const total = days.reduce((sum, cell) => sum + cell.seconds, 0);
  const dayWord = days.length === 1 ? "day" : "days";
  return `Focus on ${days.length} ${dayWord} in the last year, ${formatDuration(total)} in total.`;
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
  const goalMet = (cell: DayCell) => goalSec > 0 && cell.seconds >= goalSec;
  return (
    <>
      <p className="sr-only">{heatMapSummary(columns)}</p>
      {columns.map((column, index) => (
        <div key={index} aria-hidden="true" className="flex flex-col gap-1">
          {column.map((cell) => (
            <div
              key={cell.date}
              title={`${cell.date}: ${formatDuration(cell.seconds)}${goalMet(cell) ? " · goal met" : ""}`}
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
