import { render, screen, within } from "@/test/render";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { LabelTotal } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { StatsScreen } from "./StatsScreen";

const NOW = new Date(2025, 5, 14, 10, 0, 0); // Saturday 14 June 2025
const MONDAY = new Date(2025, 5, 9).getTime() / 1000;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
});

const card = async () =>
  (await screen.findByText("Top labels this week")).closest('[data-slot="card"]') as HTMLElement;

describe("Top labels this week", () => {
  it("asks for the labels since Monday 00:00, and lists the first five by focus time", async () => {
    const totals: LabelTotal[] = [
      { label: "Thesis", seconds: 7200, sessions: 3 },
      { label: "Email", seconds: 1800, sessions: 1 },
      ...["a", "b", "c", "d"].map((label) => ({ label, seconds: 600, sessions: 2 })),
    ];
    const backend = installFakeBackend({ GetLabelTotals: vi.fn(async () => totals) });
    render(<StatsScreen />);
    expect(backend.GetLabelTotals).toHaveBeenCalledExactlyOnceWith(MONDAY, NOW.getTime() / 1000 + 1);
    const rows = await within(await card()).findAllByRole("listitem");
    expect(rows.map((row) => row.textContent?.replace(/\s/gu, " "))).toEqual([
      "Thesis2 hr · 3 sessions",
      "Email30 min · 1 session",
      "a10 min · 2 sessions",
      "b10 min · 2 sessions",
      "c10 min · 2 sessions",
    ]);
  });

  it.each([
    ["none this week", async () => [], "No labelled sessions this week."],
    ["a failure", async () => Promise.reject("database is locked"), "Couldn't load the labels."],
  ])("says so for %s, leaving the rest of the screen", async (_, answer, text) => {
    installFakeBackend({ GetLabelTotals: answer });
    render(<StatsScreen />);
    expect(await within(await card()).findByText(text)).toBeVisible();
    expect(screen.getByText("Today")).toBeVisible();
  });
});
