import { act, render, screen } from "@/test/render";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { installFakeBackend } from "@/test/fakeBackend";
import { GoalProgress } from "./GoalProgress";
import { useTodayFocus } from "./todayFocus";

const NOW = new Date(2025, 5, 12, 15, 0); // Thursday 12 June 2025
const MONDAY = new Date(2025, 5, 9).getTime() / 1000;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  useTodayFocus.setState({ day: "", storedSec: 0, weekStoredSec: 0 });
});

describe("goal progress under the clock", () => {
  it.each([
    ["both goals", 60, 600, "40 min of 1 hr today · 1 hr 40 min of 10 hr this week"],
    ["a daily goal alone", 60, 0, "40 min of 1 hr today"],
    ["a weekly goal alone", 0, 600, "1 hr 40 min of 10 hr this week"],
    ["no goal", 0, 0, null],
  ])("with %s counts the stored week since Monday and the running run", async (_, daily, weekly, text) => {
    const backend = installFakeBackend({
      GetDailyTotals: vi.fn(async () => [
        { date: "2025-06-09", seconds: 3600 },
        { date: "2025-06-12", seconds: 1800 },
      ]),
    });
    useCoachSettings.setState({ dailyGoalMinutes: daily, weeklyGoalMinutes: weekly });
    await act(() => useTodayFocus.getState().refresh());
    expect(backend.GetDailyTotals).toHaveBeenCalledExactlyOnceWith(MONDAY, Number.MAX_SAFE_INTEGER);
    const { container } = render(<GoalProgress runSec={600} />);
    if (text === null) expect(container).toBeEmptyDOMElement();
    else expect(screen.getByText(text)).toBeVisible();
  });
});
