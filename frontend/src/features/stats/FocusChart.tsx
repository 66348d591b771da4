import { memo } from "react";
import { Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import type { ChartPoint } from "./activity";

const AXIS_COLOR = "#ffffff60";

const TOOLTIP_BOX = {
  background: "#111",
  border: "1px solid #ffffff20",
  borderRadius: 8,
  color: "#fff",
};

export const focusTooltipValue = (minutes: unknown) => [`${minutes} min`, "Focus"] as const;

export const FocusChart = memo(function FocusChart({ series }: { series: ChartPoint[] }) {
  return (
    <ResponsiveContainer width="100%" height="100%">
      <LineChart data={series} margin={{ top: 8, right: 8, bottom: 0, left: -20 }}>
        <XAxis dataKey="day" stroke={AXIS_COLOR} fontSize={11} interval={4} tickLine={false} />
        <YAxis stroke={AXIS_COLOR} fontSize={11} tickLine={false} axisLine={false} />
        <Tooltip contentStyle={TOOLTIP_BOX} formatter={focusTooltipValue} />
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
