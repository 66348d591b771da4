import { describe, expect, it } from "vitest";
import { SaveSession } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { loadHistoryAhead, startHistoryVisit } from "./historyStore";

const SESSION = { id: 0, startedAt: 1, endedAt: 61, durationSec: 60, plannedSec: 0, label: "", completed: true };

describe("the history's first page loaded ahead", () => {
  it.each([
    ["is the visit's own when nothing was written since", async () => {}, 1],
    ["is loaded again after a write", async () => void (await SaveSession(SESSION)), 2],
  ])("%s", async (_, between, pages) => {
    const backend = installFakeBackend();
    loadHistoryAhead();
    await between();
    startHistoryVisit();
    expect(backend.ListSessions).toHaveBeenCalledTimes(pages);
  });

  it("is not asked for when the visit was not announced", () => {
    const backend = installFakeBackend();
    startHistoryVisit();
    startHistoryVisit();
    expect(backend.ListSessions).toHaveBeenCalledTimes(2);
  });
});
