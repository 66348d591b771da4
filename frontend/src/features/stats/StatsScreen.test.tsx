import { render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { StatsScreen } from "./StatsScreen";
import { focusTooltipValue } from "./FocusChart";

const NOW = new Date(2025, 5, 14, 10, 0); // Saturday 14 June 2025

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
});

const summary = { todaySec: 3900, weekSec: 7200, monthSec: 45, totalSec: 90061, sessions: 12, streakDay: 1 };

function figure(title: string) {
  const card = screen.getByText(title).closest('[data-slot="card"]') as HTMLElement;
  return within(card).getByText((_, el) => el?.getAttribute("data-slot") === "card-content").textContent;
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
    expect(figure("Today")).toBe("0m");

    answer(summary);
    expect(await screen.findByText("1h 5m")).toBeInTheDocument();
    expect(figure("This week")).toBe("2h");
    expect(figure("This month")).toBe("1m");
    expect(figure("All time")).toBe("25h 1m");
    expect(figure("Current streak")).toBe("1 day");
    expect(figure("Sessions")).toBe("12");
  });

  it.each([
    [0, "0 days"],
    [2, "2 days"],
  ])("reads a streak of %i as %s", async (streakDay, text) => {
    installFakeBackend({ GetSummary: async () => ({ ...summary, streakDay }) });
    render(<StatsScreen />);
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  it("keeps zeros when the summary fails while the heat map shows the days", async () => {
    installFakeBackend({
      GetSummary: async () => Promise.reject("database is closed"),
      GetContributions: async () => [{ date: "2025-06-13", seconds: 1800 }],
    });
    render(<StatsScreen />);
    const cell = await screen.findByTitle("2025-06-13: 30m");
    expect(cell).toHaveClass("size-3", "rounded-sm", "bg-emerald-700");
    expect(figure("Today")).toBe("0m");
    expect(figure("Current streak")).toBe("0 days");
    expect(figure("Sessions")).toBe("0");
  });

  it("shows every day at level 0 when the day totals fail", async () => {
    installFakeBackend({ GetContributions: async () => Promise.reject("no store") });
    const { container } = render(<StatsScreen />);
    await Promise.resolve();
    const cells = container.querySelectorAll("[title]");
    // A Saturday: 52 full weeks plus today's full week.
    expect(cells).toHaveLength(371);
    expect(cells[cells.length - 1]).toHaveAttribute("title", "2025-06-14: 0m");
    expect([...cells].every((c) => c.classList.contains("bg-white/5"))).toBe(true);
  });

  it("labels a tooltip entry as Focus in minutes", () => {
    expect(focusTooltipValue(25)).toEqual(["25 min", "Focus"]);
  });
});
