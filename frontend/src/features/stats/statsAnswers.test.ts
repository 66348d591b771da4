import { describe, expect, it, vi } from "vitest";
import { GetVersion, SaveSession } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { askStatsAhead, takeStatsAnswers } from "./statsAnswers";

const SESSION = { id: 0, startedAt: 1, endedAt: 61, durationSec: 60, plannedSec: 0, label: "", completed: true };

describe("statistics asked for ahead", () => {
  it("are asked once however often the user heads there, and taken by the screen", async () => {
    const backend = installFakeBackend();
    askStatsAhead();
    askStatsAhead();
    expect(backend.GetSummary).toHaveBeenCalledOnce();
    expect(backend.GetContributions).toHaveBeenCalledWith(365);
    await takeStatsAnswers().summary.promise;
    expect(backend.GetSummary).toHaveBeenCalledOnce();
    // Taken: the next visit asks again.
    takeStatsAnswers();
    expect(backend.GetSummary).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["dropped after a write", () => SaveSession(SESSION), 2],
    ["kept after a read", () => GetVersion(), 1],
  ])("are %s", async (_, call, summaries) => {
    const backend = installFakeBackend();
    askStatsAhead();
    await call();
    takeStatsAnswers();
    expect(backend.GetSummary).toHaveBeenCalledTimes(summaries);
  });

  it("are not used once stale", () => {
    fakeClock(new Date(2026, 0, 5));
    const backend = installFakeBackend();
    askStatsAhead();
    vi.advanceTimersByTime(10_000);
    takeStatsAnswers();
    expect(backend.GetSummary).toHaveBeenCalledTimes(2);
  });
});
