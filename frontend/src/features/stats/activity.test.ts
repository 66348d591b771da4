import { describe, expect, it } from "vitest";
import { buildDayMap, chartSeries, heatLevel, weekColumns } from "./activity";

describe("heatLevel", () => {
  it.each([
    [0, 0],
    [1, 1],
    [1799, 1],
    [1800, 2],
    [3599, 2],
    [3600, 3],
    [7199, 3],
    [7200, 4],
    [86400, 4],
  ])("%i s is level %i", (seconds, level) => {
    expect(heatLevel(seconds)).toBe(level);
  });
});

describe("weekColumns", () => {
  const none = buildDayMap([]);

  it.each([
    ["Sunday", new Date(2025, 5, 15, 9, 30), 1],
    ["Wednesday", new Date(2025, 5, 18, 23, 59), 4],
    ["Saturday", new Date(2025, 5, 21, 0, 5), 7],
  ])("on a %s: 53 columns from a Sunday, the last ending today", (_day, now, lastLength) => {
    const columns = weekColumns(none, now);
    expect(columns).toHaveLength(53);
    expect(columns.slice(0, 52).every((c) => c.length === 7)).toBe(true);
    expect(columns[52]).toHaveLength(lastLength);
    expect(columns[52].at(-1)!.date).toBe(
      `2025-06-${String(now.getDate()).padStart(2, "0")}`,
    );
    const first = columns[0][0].date.split("-").map(Number);
    expect(new Date(first[0], first[1] - 1, first[2]).getDay()).toBe(0);
  });

  it("fills cells from the day map and zero elsewhere, across a year boundary", () => {
    const now = new Date(2025, 0, 3, 12); // Friday
    const map = buildDayMap([
      { date: "2025-01-03", seconds: 600 },
      { date: "2024-12-31", seconds: 4000 },
    ]);
    const cells = weekColumns(map, now).flat();
    expect(cells).toHaveLength(365 + 5);
    expect(cells.at(-1)).toEqual({ date: "2025-01-03", seconds: 600 });
    expect(cells.at(-4)).toEqual({ date: "2024-12-31", seconds: 4000 });
    expect(cells[0]).toEqual({ date: "2023-12-31", seconds: 0 });
  });
});

describe("chartSeries", () => {
  it("gives the 30 days ending today, minutes rounded half up", () => {
    const now = new Date(2025, 1, 3, 8); // 3 February
    const map = buildDayMap([
      { date: "2025-01-05", seconds: 90 },
      { date: "2025-01-06", seconds: 89 },
      { date: "2025-02-03", seconds: 3600 },
      { date: "2025-01-04", seconds: 9999 }, // 30 days back: outside
    ]);
    const series = chartSeries(map, now);
    expect(series).toHaveLength(30);
    expect(series[0]).toEqual({ date: "2025-01-05", minutes: 2 });
    expect(series[1]).toEqual({ date: "2025-01-06", minutes: 1 });
    expect(series[29]).toEqual({ date: "2025-02-03", minutes: 60 });
    expect(series.slice(2, 29).every((p) => p.minutes === 0)).toBe(true);
  });
});
