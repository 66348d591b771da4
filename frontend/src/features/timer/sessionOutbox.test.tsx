import { act, render, screen } from "@/test/render";
import { Toaster } from "sonner";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Session } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { flushOutbox, OUTBOX_STORAGE_KEY } from "./sessionOutbox";
import { TIMER_STORAGE_KEY, useTimerStore } from "./timerStore";

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();
const timer = () => useTimerStore.getState();
const outbox = (): Session[] => JSON.parse(localStorage.getItem(OUTBOX_STORAGE_KEY) ?? "[]");

/** Runs the stopwatch for `ms` and resets it, which saves the run. */
function finishRun(ms: number) {
  act(() => timer().toggle());
  act(() => vi.advanceTimersByTime(ms));
  act(() => timer().reset());
}

let backend: ReturnType<typeof installFakeBackend>;

beforeEach(() => {
  fakeClock(T0);
  backend = installFakeBackend();
  render(<Toaster />);
});

describe("a finished run waits in the outbox until it is stored", () => {
  it("a failed save keeps the run and says so; the next try sends the same session and empties the outbox", async () => {
    vi.mocked(backend.SaveSession).mockRejectedValueOnce("the session store is not available");
    finishRun(90_000);
    expect(await screen.findByText("Couldn't save the session")).toBeInTheDocument();
    expect(localStorage.getItem(TIMER_STORAGE_KEY)).toBeNull();
    const [kept] = outbox();
    expect(kept).toMatchObject({ startedAt: T0 / 1000, durationSec: 90 });

    await act(() => flushOutbox());
    expect(backend.SaveSession).toHaveBeenCalledTimes(2);
    expect(backend.SaveSession).toHaveBeenLastCalledWith(kept);
    expect(outbox()).toEqual([]);
  });

  it("a run finished while an earlier save is still on its way is sent too, each once", async () => {
    let answerFirst!: (value: Session) => void;
    vi.mocked(backend.SaveSession).mockImplementationOnce(
      (session: Session) => new Promise<Session>((resolve) => (answerFirst = () => resolve({ ...session, id: 1 }))),
    );
    finishRun(61_000);
    finishRun(62_000);
    expect(outbox().map((s) => s.durationSec)).toEqual([61, 62]);

    await act(async () => answerFirst({} as Session));
    await act(() => flushOutbox());
    expect(vi.mocked(backend.SaveSession).mock.calls.map(([s]) => s.durationSec)).toEqual([61, 62]);
    expect(outbox()).toEqual([]);
  });

  it("an outbox that is not a list of sessions is ignored", async () => {
    localStorage.setItem(OUTBOX_STORAGE_KEY, '[{"startedAt":"x"},7,null]');
    await act(() => flushOutbox());
    localStorage.setItem(OUTBOX_STORAGE_KEY, "{not json");
    await act(() => flushOutbox());
    expect(backend.SaveSession).not.toHaveBeenCalled();
  });
});
