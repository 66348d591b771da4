import { describe, expect, it } from "vitest";
import { goalDaysInARow } from "@/lib/coach/goalDays";
import { goalCrossing, goalProgressText } from "./goalProgress";

const at = (day: number, hour: number) => new Date(2024, 2, day, hour);

describe("goal crossing", () => {
  it("tells once a day, again after midnight, never for a day already past the goal", () => {
    const crossed = goalCrossing();
    const looks: [number, number, Date][] = [
      [3 * 3600, 240, at(9, 20)],
      [4 * 3600, 240, at(9, 21)], // crosses
      [4 * 3600 + 60, 240, at(9, 21)],
      [3 * 3600, 240, at(9, 22)], // a session deleted: below again
      [5 * 3600, 240, at(9, 23)], // not twice a day
      [0, 240, at(10, 0)], // midnight
      [4 * 3600, 240, at(10, 9)], // crosses on the new day
      [9 * 3600, 240, at(11, 9)], // first look of a day already past it
    ];
    expect(looks.map(([total, goal, now]) => crossed(total, goal, now))).toEqual([
      false,
      true,
      false,
      false,
      false,
      false,
      true,
      false,
    ]);
  });

  it("is quiet without a goal", () => {
    const crossed = goalCrossing();
    expect(crossed(0, 0, at(9, 1))).toBe(false);
    expect(crossed(99_999, 0, at(9, 2))).toBe(false);
  });
});

describe("goal texts and runs of days", () => {
  it("reads like the timer screen", () => {
    expect(goalProgressText(2 * 3600 + 10 * 60 + 59, 240, "en")).toBe("2\u00a0hr 10\u00a0min of 4\u00a0hr today");
    expect(goalProgressText(45 * 60, 90, "en")).toBe("45\u00a0min of 1\u00a0hr 30\u00a0min today");
  });

  it("counts goal days back from today, or from yesterday while today is short", () => {
    const days = new Map([
      ["2024-03-07", 3600],
      ["2024-03-08", 7200],
      ["2024-03-09", 600],
    ]);
    expect(goalDaysInARow(days, 60, at(9, 12))).toBe(2);
    expect(goalDaysInARow(days, 120, at(9, 12))).toBe(1);
    expect(goalDaysInARow(days, 10, at(9, 12))).toBe(3);
    expect(goalDaysInARow(days, 0, at(9, 12))).toBe(0);
  });
});
