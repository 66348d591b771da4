import { act, fireEvent, render, screen, within } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { BackendApi, Session } from "@/lib/backend";
import { formatLength, formatTimeOfDay } from "@/lib/formats";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { fakeSessionTable, sessionsBack } from "@/test/fakeSessionTable";
import { expectToastText, renderToaster } from "@/test/renderToaster";
import { HISTORY_FROM, HISTORY_TO, PAGE_SIZE, useHistoryStore } from "./historyStore";
import { HistoryScreen, ROW_HEIGHT } from "./HistoryScreen";

const at = (day: number, hour: number, minute = 0) => new Date(2026, 11, day, hour, minute).getTime() / 1000;
const NOW = new Date(2026, 11, 16, 12, 0);

const session = (id: number, startedAt: number, durationSec: number, label = ""): Session => ({
  id,
  startedAt,
  endedAt: startedAt + durationSec,
  durationSec,
  plannedSec: 0,
  label,
  completed: false,
});

const SMALL = [
  session(3, at(16, 9, 30), 1500, "Writing"),
  session(2, at(16, 8), 600),
  session(1, at(15, 22), 3600, "Reading"),
];

let backend: ReturnType<typeof installFakeBackend>;

function renderHistory(sessions: Session[], overrides: Partial<BackendApi> = {}, address = "/history") {
  const table = fakeSessionTable(sessions);
  backend = installFakeBackend({ ...table.methods, ...overrides });
  renderToaster();
  render(
    <MemoryRouter initialEntries={[address]}>
      <HistoryScreen />
    </MemoryRouter>,
  );
  return { user: userEvent.setup(), table };
}

const list = () => screen.getByRole("list", { name: "Sessions" });
const shownRows = () =>
  within(list())
    .getAllByRole("listitem")
    .map((item) => item.textContent?.replace(/\s/gu, " "));
const shownIds = () => screen.queryAllByTestId("history-row").map((row) => Number(row.dataset.sessionId));
const rowById = (id: number) =>
  screen.getAllByTestId("history-row").find((r) => r.dataset.sessionId === String(id)) as HTMLElement;
const time = (unix: number) => formatTimeOfDay(new Date(unix * 1000), "en").replace(/\s/gu, " ");

beforeEach(() => {
  fakeClock(NOW);
});

describe("HistoryScreen", () => {
  it("lists sessions newest first under each day's heading and total, an empty label shown as such", async () => {
    renderHistory(SMALL);
    await screen.findByText("Writing");
    expect(shownRows()).toEqual([
      "Today35 min",
      `${time(at(16, 9, 30))}25 minWriting`,
      `${time(at(16, 8))}10 minNo label`,
      "Yesterday1 hr",
      `${time(at(15, 22))}1 hrReading`,
    ]);
    expect(backend.ListSessions).toHaveBeenCalledExactlyOnceWith(HISTORY_FROM, HISTORY_TO, PAGE_SIZE);
  });

  it("says so when there are no sessions", async () => {
    renderHistory([]);
    expect(await screen.findByText("No sessions yet")).toBeVisible();
    expect(screen.queryByRole("list", { name: "Sessions" })).toBeNull();
  });

  it("draws only the rows in view, and asks for the next page below the last start second near the end", async () => {
    const all = sessionsBack(1000, at(16, 11), 1800);
    const { table } = renderHistory(all);
    await screen.findAllByTestId("history-row");
    expect(backend.ListSessions).toHaveBeenCalledOnce();
    const firstPage = table.rows().slice(0, PAGE_SIZE);
    const headings = 5; // 16 back to 12 December
    expect(within(list()).getAllByRole("listitem")[0]).toHaveAttribute("aria-setsize", String(PAGE_SIZE + headings));
    expect(within(list()).getAllByRole("listitem").length).toBeLessThan(40);
    expect(shownIds()[0]).toBe(1000);

    // The oldest loaded day, 12 December, is loaded only from the morning
    // on: its heading shows the back end's whole-day figure, not the loaded sum.
    const loadedOfDay = firstPage.filter((s) => s.startedAt >= at(12, 0) && s.startedAt < at(13, 0)).length;
    expect(loadedOfDay).toBeLessThan(48);
    let answer!: (page: Session[]) => void;
    vi.mocked(backend.ListSessions).mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const headingIndex = PAGE_SIZE + headings - loadedOfDay - 1;
    await act(async () => {
      fireEvent.scroll(list().parentElement!, { target: { scrollTop: headingIndex * ROW_HEIGHT } });
    });
    expect(backend.ListSessions).toHaveBeenLastCalledWith(HISTORY_FROM, firstPage.at(-1)!.startedAt, PAGE_SIZE);
    expect(shownIds()).not.toContain(1000);
    const lastHeading = screen.getAllByTestId("history-day").at(-1)!;
    const length = (seconds: number) => formatLength(seconds, "en").replace(/\s/gu, " ");
    expect(lastHeading).toHaveTextContent(length(48 * 1500));
    expect(lastHeading).not.toHaveTextContent(length(loadedOfDay * 1500));

    await act(async () => answer(await table.methods.ListSessions(HISTORY_FROM, firstPage.at(-1)!.startedAt, PAGE_SIZE)));
    expect(within(list()).getAllByRole("listitem")[0]).toHaveAttribute("aria-setsize", String(2 * PAGE_SIZE + 9));
  });

  it("takes a deleted row away at once, and Undo brings the same session back in its place", async () => {
    const { user } = renderHistory(SMALL);
    await screen.findByText("Writing");
    await user.click(within(rowById(2)).getByRole("button", { name: "Delete" }));
    expect(shownIds()).toEqual([3, 1]);
    expect(backend.DeleteSession).toHaveBeenCalledExactlyOnceWith(2);

    // A plain click: sonner's pointer handlers need a capture jsdom lacks.
    const undo = await screen.findByRole("button", { name: "Undo" });
    act(() => undo.click());
    expect(backend.RestoreSession).toHaveBeenCalledExactlyOnceWith(SMALL[1]);
    await vi.waitFor(() => expect(shownIds()).toEqual([3, 2, 1]));
    expect(screen.getByText("Today")).toBeVisible();
  });

  it("puts the row back and says why when the back end refuses the delete", async () => {
    const { user } = renderHistory(SMALL);
    vi.mocked(backend.DeleteSession).mockRejectedValueOnce("database is locked");
    await screen.findByText("Writing");
    await user.click(within(rowById(3)).getByRole("button", { name: "Delete" }));
    await expectToastText("database is locked");
    expect(screen.getByText("Couldn't delete the session")).toBeVisible();
    expect(shownIds()).toEqual([3, 2, 1]);
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it("edits a session in a dialog, showing the end, and moves the row to its new day", async () => {
    const { user } = renderHistory(SMALL);
    await screen.findByText("Writing");
    await user.click(within(rowById(3)).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog", { name: "Edit session" });
    const field = (name: string) => within(dialog).getByRole("textbox", { name });
    expect(field("Label")).toHaveValue("Writing");
    expect(field("Start date")).toHaveValue("2026-12-16");
    expect(field("Start time")).toHaveValue("09:30:00");
    expect([field("Hours"), field("Minutes"), field("Seconds")].map((f) => (f as HTMLInputElement).value)).toEqual(["0", "25", "0"]);

    await user.clear(field("Label"));
    await user.type(field("Label"), "Deep work");
    await user.clear(field("Start date"));
    await user.type(field("Start date"), "2026-12-15");
    await user.clear(field("Minutes"));
    await user.type(field("Minutes"), "40");
    expect(within(dialog).getByTestId("session-end")).toHaveTextContent(
      `Ends ${new Date(2026, 11, 15, 10, 10).toLocaleTimeString("en", { hour: "numeric", minute: "2-digit", second: "2-digit" })}`,
    );
    await user.click(within(dialog).getByRole("button", { name: "Save" }));

    expect(backend.UpdateSession).toHaveBeenCalledExactlyOnceWith({
      ...SMALL[0],
      startedAt: at(15, 9, 30),
      durationSec: 2400,
      endedAt: at(15, 10, 10),
      label: "Deep work",
    });
    await vi.waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(shownRows()).toEqual([
      "Today10 min",
      `${time(at(16, 8))}10 minNo label`,
      "Yesterday1 hr 40 min",
      `${time(at(15, 22))}1 hrReading`,
      `${time(at(15, 9, 30))}40 minDeep work`,
    ]);
  });

  it("keeps Save off while a field is wrong, and keeps the dialog open when the back end refuses", async () => {
    const { user } = renderHistory(SMALL);
    vi.mocked(backend.UpdateSession).mockRejectedValueOnce("no session with id 3");
    await screen.findByText("Writing");
    await user.click(within(rowById(3)).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog", { name: "Edit session" });
    const minutes = within(dialog).getByRole("textbox", { name: "Minutes" });
    const save = within(dialog).getByRole("button", { name: "Save" });

    await user.clear(minutes);
    expect(within(dialog).getByText("The duration must be at least 1 second")).toBeVisible();
    expect(minutes).toHaveAccessibleDescription("The duration must be at least 1 second");
    expect(within(dialog).getByTestId("session-end")).toHaveTextContent("Ends —");
    expect(save).toBeDisabled();

    await user.type(minutes, "5");
    await user.click(save);
    await expectToastText("no session with id 3");
    expect(screen.getByText("Couldn't save the session")).toBeVisible();
    expect(screen.getByRole("dialog", { name: "Edit session" })).toBeVisible();
    expect(rowById(3)).toHaveTextContent("Writing");
  });

  it.each<[string, Partial<BackendApi>, string[]]>([
    ["Export CSV", { ExportSessions: async () => ({ path: "/home/me/velmo.csv", count: 3 }) }, ["Exported 3 sessions", "/home/me/velmo.csv"]],
    ["Export JSON", { ExportSessions: async () => ({ path: "/tmp/one.json", count: 1 }) }, ["Exported 1 session", "/tmp/one.json"]],
    ["Export CSV", { ExportSessions: async () => Promise.reject("disk full") }, ["Couldn't export the sessions", "disk full"]],
    ["Import", { ImportSessions: async () => ({ added: 12, skipped: 3 }) }, ["12 added, 3 skipped"]],
    [
      "Import",
      { ImportSessions: async () => Promise.reject("line 3: the duration must be a whole number of seconds") },
      ["Couldn't import the sessions", "line 3: the duration must be a whole number of seconds"],
    ],
  ])("%s: tells the outcome (%#)", async (button, answer, texts) => {
    const { user } = renderHistory(SMALL, answer);
    await screen.findByText("Writing");
    await user.click(screen.getByRole("button", { name: button }));
    for (const text of texts) await expectToastText(text);
  });

  it("asks for the format of the button, and shows the list again after an import", async () => {
    const { user, table } = renderHistory(SMALL, {
      ImportSessions: vi.fn(async () => {
        await table.methods.RestoreSession(session(9, at(16, 11), 300, "Imported"));
        return { added: 1, skipped: 0 };
      }),
    });
    await screen.findByText("Writing");
    await user.click(screen.getByRole("button", { name: "Export CSV" }));
    await user.click(screen.getByRole("button", { name: "Export JSON" }));
    expect(vi.mocked(backend.ExportSessions).mock.calls).toEqual([["csv"], ["json"]]);

    await user.click(screen.getByRole("button", { name: "Import" }));
    expect(await screen.findByText("Imported")).toBeVisible();
    expect(backend.ListSessions).toHaveBeenCalledTimes(2);
    expect(shownIds()).toEqual([9, 3, 2, 1]);
  });

  it.each(["Export CSV", "Export JSON", "Import"])("%s cancelled in the file dialog says nothing", async (button) => {
    const { user } = renderHistory(SMALL);
    await screen.findByText("Writing");
    await user.click(screen.getByRole("button", { name: button }));
    expect(backend[button === "Import" ? "ImportSessions" : "ExportSessions"]).toHaveBeenCalledOnce();
    await act(async () => {});
    expect(document.querySelector("[data-sonner-toast]")).toBeNull();
  });
});

describe("HistoryScreen under a filter", () => {
  const MORE = [
    session(6, at(16, 11), 900, "Writing"),
    ...SMALL,
    session(5, at(14, 10), 1200, "Writing"),
    session(4, at(13, 10), 300),
  ];
  const chips = () => within(screen.queryByRole("group", { name: "Filter" }) ?? document.createElement("div"))
    .queryAllByRole("button")
    .map((chip) => chip.textContent);
  const DEC_15_16 = new Intl.DateTimeFormat("en", { day: "numeric", month: "short", year: "numeric" }).formatRange(
    new Date(2026, 11, 15),
    new Date(2026, 11, 16),
  );

  it.each<[string, string, unknown[], number[], string[]]>([
    ["a label in a range", "?label=Writing&from=2026-12-15&to=2026-12-16", ["Writing", at(15, 0), at(17, 0)], [6, 3], ["Writing", DEC_15_16]],
    ["the sessions without a label", "?label=", ["", HISTORY_FROM, HISTORY_TO], [2, 4], ["No label"]],
    ["a range alone", "?from=2026-12-15&to=2026-12-16", [at(15, 0), at(17, 0)], [6, 3, 2, 1], [DEC_15_16]],
    ["dates the wrong way round: no filter", "?from=2026-12-16&to=2026-12-15", [HISTORY_FROM, HISTORY_TO], [6, 3, 2, 1, 5, 4], []],
  ])("lists %s from the store, and shows the filter as chips", async (_, query, asked, ids, shownChips) => {
    renderHistory(MORE, {}, `/history${query}`);
    await screen.findAllByTestId("history-row");
    const method = typeof asked[0] === "string" ? backend.ListSessionsWithLabel : backend.ListSessions;
    expect(method).toHaveBeenCalledExactlyOnceWith(...asked, PAGE_SIZE);
    expect(shownIds()).toEqual(ids);
    expect(chips()).toEqual(shownChips);
  });

  it("drops one part of the filter per chip click, and lists again", async () => {
    const { user } = renderHistory(MORE, {}, "/history?label=Writing&from=2026-12-15&to=2026-12-16");
    await vi.waitFor(() => expect(shownIds()).toEqual([6, 3]));
    await user.click(screen.getByRole("button", { name: `Clear the filter ${DEC_15_16}` }));
    await vi.waitFor(() => expect(shownIds()).toEqual([6, 3, 5]));
    expect(backend.ListSessionsWithLabel).toHaveBeenLastCalledWith("Writing", HISTORY_FROM, HISTORY_TO, PAGE_SIZE);
    await user.click(screen.getByRole("button", { name: "Clear the filter Writing" }));
    await vi.waitFor(() => expect(shownIds()).toEqual([6, 3, 2, 1, 5, 4]));
    expect(chips()).toEqual([]);
  });

  it("heads a partly loaded oldest day with the whole day's figure of the label alone", async () => {
    // Every half hour back from 16 December, every other one labelled: the 200 newest labelled reach into 12 December.
    const all = sessionsBack(500, at(16, 11), 1800).map((s) => ({ ...s, label: s.id % 2 ? "Writing" : "" }));
    renderHistory(all, {}, "/history?label=Writing");
    await screen.findAllByTestId("history-row");
    const oldestLoaded = new Date(all.filter((s) => s.label === "Writing")[PAGE_SIZE - 1].startedAt * 1000);
    const from = oldestLoaded.setHours(0, 0, 0, 0) / 1000;
    const to = oldestLoaded.setDate(oldestLoaded.getDate() + 1) / 1000;
    const whole = all.filter((s) => s.label === "Writing" && s.startedAt >= from && s.startedAt < to).length * 1500;
    await vi.waitFor(() => expect(useHistoryStore.getState().partialDay?.seconds).toBe(whole));
    expect(backend.GetReport).toHaveBeenCalledExactlyOnceWith(from, to, 0);
    expect(backend.GetDailyTotals).not.toHaveBeenCalled();
  });

  it("lets a session edited out of the filter leave the list, and says so when none is left", async () => {
    const { user } = renderHistory(MORE, {}, "/history?label=Reading");
    await vi.waitFor(() => expect(shownIds()).toEqual([1]));
    await user.click(within(rowById(1)).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog", { name: "Edit session" });
    await user.clear(within(dialog).getByRole("textbox", { name: "Label" }));
    await user.type(within(dialog).getByRole("textbox", { name: "Label" }), "Writing");
    await user.click(within(dialog).getByRole("button", { name: "Save" }));
    expect(await screen.findByText("No sessions match this filter")).toBeVisible();
  });
});
