import { isInaccessible, render, screen, within } from "@/test/render";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { installFakeBackend } from "@/test/fakeBackend";
import { StatsScreen } from "./StatsScreen";
import { askStatsAhead } from "./statsAnswers";
import { focusTooltipValue } from "./FocusChart";

const NOW = new Date(2025, 5, 14, 10, 0); // Saturday 14 June 2025

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
});

const summary = { todaySec: 3900, weekSec: 7200, monthSec: 45, totalSec: 90061, sessions: 12, streakDay: 1 };

function figure(title: string) {
  const card = screen.getByText(title).closest('[data-slot="card"]') as HTMLElement;
  return within(card)
    .getByText((_, el) => el?.getAttribute("data-slot") === "card-content")
    .textContent?.replace(/\s/gu, " ");
}

describe("StatsScreen", () => {
  it("asks for both answers at once and shows the summary in six cards", async () => {
    let answer!: (s: typeof summary) => void;
    const api = installFakeBackend({
      GetSummary: vi.fn(() => new Promise<typeof summary>((resolve) => (answer = resolve))),
    });
    render(<StatsScreen />);
    expect(api.GetSummary).toHaveBeenCalledOnce();
    expect(api.GetContributions).toHaveBeenCalledWith(365);
    expect(figure("Today")).toBe("0 min");

    answer(summary);
    expect(await screen.findByText("1 hr 5 min")).toBeInTheDocument();
    expect(figure("This week")).toBe("2 hr");
    expect(figure("This month")).toBe("1 min");
    expect(figure("All time")).toBe("25 hr 1 min");
    expect(figure("Current streak")).toBe("1 day");
    expect(figure("Sessions")).toBe("12");
  });

  it.each([
    [0, "2 hr"],
    [20 * 60, "2 hrof 20 hr goal"],
  ])("shows the week beside a weekly goal of %i minutes", async (weeklyGoalMinutes, text) => {
    useCoachSettings.setState({ weeklyGoalMinutes });
    installFakeBackend({ GetSummary: async () => summary });
    render(<StatsScreen />);
    await vi.waitFor(() => expect(figure("This week")).toBe(text));
  });

  it.each([
    [0, "0 days"],
    [2, "2 days"],
  ])("reads a streak of %i as %s", async (streakDay, text) => {
    installFakeBackend({ GetSummary: async () => ({ ...summary, streakDay }) });
    render(<StatsScreen />);
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  it.each([
    ["the summary", { GetSummary: async () => Promise.reject("database is closed") }, { figures: false, days: true }],
    ["the day totals", { GetContributions: async () => Promise.reject("no store") }, { figures: true, days: false }],
    ["both calls", { GetSummary: async () => Promise.reject("busy"), GetContributions: async () => Promise.reject("busy") }, { figures: false, days: false }],
    ["the summary, thrown at once", { GetSummary: () => { throw new TypeError("no bridge"); } }, { figures: false, days: true }],
  ])("reports a failure of %s, and shows no zeros in its place", async (_, overrides, shown) => {
    installFakeBackend({
      GetSummary: async () => summary,
      GetContributions: async () => [{ date: "2025-06-13", seconds: 1800 }],
      ...overrides,
    });
    render(<StatsScreen />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't load statistics");
    expect(screen.queryByText("Today") !== null).toBe(shown.figures);
    expect(screen.queryByText("1 hr 5 min") !== null).toBe(shown.figures);
    expect(screen.queryByTitle("Jun 13, 2025: 30 min") !== null).toBe(shown.days);
    expect(screen.queryByText("Activity") !== null).toBe(shown.days);
  });

  it("draws answers asked for on the way here in its first render, without asking again", async () => {
    const api = installFakeBackend({ GetSummary: vi.fn(async () => summary) });
    askStatsAhead();
    await new Promise((resolve) => setTimeout(resolve, 0)); // the answers come during the screen change
    render(<StatsScreen />);
    expect(figure("Today")).toBe("1 hr 5 min");
    expect(api.GetSummary).toHaveBeenCalledOnce();
  });

  it("shows every day at level 0 before the day totals arrive, and no message", () => {
    installFakeBackend({ GetContributions: () => new Promise(() => {}) });
    const { container } = render(<StatsScreen />);
    const cells = container.querySelectorAll("[title]");
    // A Saturday: 52 full weeks plus today's full week.
    expect(cells).toHaveLength(371);
    expect(cells[cells.length - 1].getAttribute("title")?.replace(/\s/gu, " ")).toBe("Jun 14, 2025: 0 min");
    expect([...cells].every((c) => c.classList.contains("bg-white/5"))).toBe(true);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["No focus in the last year.", []],
    ["Focus on 1 day in the last year, 10 min in total.", [{ date: "2025-06-14", seconds: 600 }]],
    [
      "Focus on 2 days in the last year, 2 hr in total.",
      [
        { date: "2025-06-13", seconds: 1800 },
        { date: "2024-06-16", seconds: 5400 },
        { date: "2024-06-01", seconds: 9999 }, // before the first column
      ],
    ],
  ])("reads the heat map to screen readers as %j, hiding its cells", async (sentence, days) => {
    installFakeBackend({ GetContributions: async () => days });
    render(<StatsScreen />);
    expect(await screen.findByText(sentence)).toHaveClass("sr-only");
    expect(isInaccessible(screen.getAllByTitle(/^\w{3} \d+, \d{4}: /)[0])).toBe(true);
  });

  it("labels a tooltip entry as Focus in minutes", () => {
    expect(focusTooltipValue(25, "en")).toEqual(["25\u00a0min", "Focus"]);
  });
});
