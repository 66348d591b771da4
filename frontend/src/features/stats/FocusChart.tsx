import { memo } from "react";
import { t } from "@lingui/core/macro";
import { Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { dayOfKey, formatDate, formatMinutes } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import type { ChartPoint } from "./activity";

const AXIS_COLOR = "#ffffff60";

const TOOLTIP_BOX = {
  background: "#111",
  border: "1px solid #ffffff20",
  borderRadius: 8,
  color: "#fff",
};

/** A tooltip's entry: the day's focus in the user's words, named "Focus". */
export const focusTooltipValue = (minutes: unknown, locale: string) =>
  [formatMinutes(Number(minutes), locale), t`Focus`] as const;

export const FocusChart = memo(function FocusChart({ series }: { series: ChartPoint[] }) {
  const locale = useLocale();
  const dayLabel = (date: string) => formatDate(dayOfKey(date), locale, { month: "numeric", day: "numeric" });
  const fullDate = (date: unknown) => formatDate(dayOfKey(String(date)), locale, { dateStyle: "medium" });
  return (
    <ResponsiveContainer width="100%" height="100%">
      <LineChart data={series} margin={{ top: 8, right: 8, bottom: 0, left: -20 }}>
        <XAxis
          dataKey="date"
          tickFormatter={dayLabel}
          stroke={AXIS_COLOR}
          fontSize={11}
          interval={4}
          tickLine={false}
        />
        <YAxis stroke={AXIS_COLOR} fontSize={11} tickLine={false} axisLine={false} />
        <Tooltip
          contentStyle={TOOLTIP_BOX}
          labelFormatter={fullDate}
          formatter={(minutes) => focusTooltipValue(minutes, locale)}
        />
        {/* Drawn at once: an animated line would redraw the chart on every frame while the screen fades in. */}
        <Line
          type="monotone"
          dataKey="minutes"
          stroke="#34d399"
          strokeWidth={2}
          dot={false}
          isAnimationActive={false}
        />
      </LineChart>
    </ResponsiveContainer>
  );
});
