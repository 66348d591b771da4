import { fireEvent, render, screen, within } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { BackendApi, Report } from "@/lib/backend";
import { useCoachSettings } from "@/lib/coach/coachSettings";
import { installFakeBackend } from "@/test/fakeBackend";
import { ReportCard } from "./ReportCard";

const NOW = new Date(2025, 5, 14, 10, 0, 0); // Saturday 14 June 2025
const local = (month: number, day: number) => new Date(2025, month - 1, day).getTime() / 1000;

const REPORT: Report = {
  totalSec: 36_000,
  sessions: 9,
  days: 6,
  dailyAverageSec: 6000,
  goalDays: 2,
  labels: [
    { label: "Thesis", seconds: 25_200, sessions: 5 },
    { label: "", seconds: 7200, sessions: 3 },
    { label: "Email", seconds: 3600, sessions: 1 },
  ],
};

function ShownAddress() {
  const { pathname, search } = useLocation();
  return <p data-testid="address">{pathname + search}</p>;
}

function renderReport(overrides: Partial<BackendApi> = {}) {
  const backend = installFakeBackend({ GetReport: vi.fn(async () => REPORT), ...overrides });
  render(
    <MemoryRouter initialEntries={["/stats"]}>
      <Routes>
        <Route path="/stats" element={<ReportCard />} />
        <Route path="/history" element={<ShownAddress />} />
      </Routes>
    </MemoryRouter>,
  );
  return { backend, user: userEvent.setup() };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
});

describe("the report", () => {
  it("shows this week's figures and every label by focus from the store, the daily goal judging the days", async () => {
    useCoachSettings.setState({ dailyGoalMinutes: 90 });
    const { backend } = renderReport();
    expect(backend.GetReport).toHaveBeenCalledExactlyOnceWith(local(6, 9), local(6, 16), 5400);
    const labels = await screen.findByRole("list", { name: "Focus by label" });
    const spaced = (text: string | null | undefined) => text?.replace(/\s/gu, " ");
    expect(within(labels).getAllByRole("listitem").map((row) => spaced(row.textContent))).toEqual([
      "Thesis7 hr · 5 sessions",
      "No label2 hr · 3 sessions",
      "Email1 hr · 1 session",
    ]);
    const figures = [...document.querySelectorAll("dt")].map((name) => `${name.textContent}: ${spaced(name.nextSibling?.textContent)}`);
    expect(figures).toEqual(["Total: 10 hr", "Daily average: 1 hr 40 min", "Goal days: 2 of 6", "Sessions: 9"]);
  });

  it.each([
    ["Last week", local(6, 2), local(6, 9)],
    ["This month", local(6, 1), local(7, 1)],
    ["Last month", local(5, 1), local(6, 1)],
    ["This year", local(1, 1), new Date(2026, 0, 1).getTime() / 1000],
    ["All time", Number.MIN_SAFE_INTEGER, Number.MAX_SAFE_INTEGER],
  ])("asks again for %s", async (name, from, to) => {
    const { backend, user } = renderReport();
    await user.click(screen.getByRole("button", { name }));
    expect(screen.getByRole("button", { name })).toHaveAttribute("aria-pressed", "true");
    expect(backend.GetReport).toHaveBeenLastCalledWith(from, to, 0);
    expect(await screen.findByText("No daily goal")).toBeVisible();
  });

  it("takes two dates of one's own, the other moving along rather than crossing", async () => {
    const { backend, user } = renderReport();
    await user.click(screen.getByRole("button", { name: "Dates" }));
    expect(backend.GetReport).toHaveBeenLastCalledWith(local(6, 1), local(7, 1), 0);
    fireEvent.change(screen.getByLabelText("First day"), { target: { value: "2025-07-03" } });
    expect(screen.getByLabelText("Last day")).toHaveValue("2025-07-03");
    expect(backend.GetReport).toHaveBeenLastCalledWith(local(7, 3), local(7, 4), 0);
    fireEvent.change(screen.getByLabelText("Last day"), { target: { value: "2025-02-30" } }); // not a date
    expect(backend.GetReport).toHaveBeenLastCalledWith(local(7, 3), local(7, 4), 0);
  });

  it.each([
    [/^Thesis/, "/history?label=Thesis&from=2025-06-01&to=2025-06-30"],
    [/^No label/, "/history?label=&from=2025-06-01&to=2025-06-30"],
  ])("opens the history of label %s over the same range", async (name, address) => {
    const { user } = renderReport();
    await user.click(screen.getByRole("button", { name: "This month" }));
    await user.click(await screen.findByRole("button", { name }));
    expect(screen.getByTestId("address")).toHaveTextContent(address);
  });

  it("says so when the store fails, or the range holds no session", async () => {
    const answers = [Promise.reject("database is locked"), Promise.resolve({ ...REPORT, labels: [] })];
    const { user } = renderReport({ GetReport: vi.fn(() => answers.shift()!) });
    expect(await screen.findByText("Couldn't load the report.")).toBeVisible();
    await user.click(screen.getByRole("button", { name: "Last week" }));
    expect(await screen.findByText("No sessions in this range.")).toBeVisible();
  });
});
