import { memo } from "react";
import { formatDuration } from "@/lib/formats";
import { mergeClassNames } from "@/lib/utils";
import { HEAT_CLASSES, heatLevel, type DayCell } from "./activity";

/** Plain elements with native tooltips: a year of cells stays cheap to draw. */
export const ActivityHeatMap = memo(function ActivityHeatMap({ columns }: { columns: DayCell[][] }) {
  return (
    <>
      {columns.map((column, index) => (
        <div key={index} className="flex flex-col gap-1">
          {column.map((cell) => (
            <div
              key={cell.date}
              title={`${cell.date}: ${formatDuration(cell.seconds)}`}
              className={mergeClassNames("size-3 rounded-sm", HEAT_CLASSES[heatLevel(cell.seconds)])}
            />
          ))}
        </div>
      ))}
    </>
  );
});
