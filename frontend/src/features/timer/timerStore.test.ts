import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { planReached } from "./planReached";
import { TIMER_STORAGE_KEY, useTimerStore } from "./timerStore";

const T0 = new Date(2024, 2, 10, 9, 0, 0).getTime();
const S0 = T0 / 1000;
const MIN = 60_000;

const timer = () => useTimerStore.getState();
const record = () => JSON.parse(localStorage.getItem(TIMER_STORAGE_KEY) ?? "null");
/** Moves the wall clock and fires whatever timers fall due. */
const passes = (ms: number) => vi.advanceTimersByTime(ms);

let backend: ReturnType<typeof installFakeBackend>;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(T0);
  backend = installFakeBackend();
});

describe("reset", () => {
  it.each([
    [59_999, null],
    [60_000, 60],
    [89_499, 89],
    [89_500, 90],
  ])("after %d ms of running sends durationSec %s", (ms, durationSec) => {
    timer().toggle();
    passes(ms);
    timer().reset();

    if (durationSec === null) {
      expect(backend.SaveSession).not.toHaveBeenCalled();
    } else {
      expect(backend.SaveSession).toHaveBeenCalledExactlyOnceWith({
        id: 0,
        startedAt: S0,
        endedAt: Math.floor((T0 + ms) / 1000),
        durationSec,
        plannedSec: 0,
        label: "",
        completed: false,
      });
    }
    expect(timer()).toMatchObject({ status: "idle", accumulatedMs: 0, sessionStartUnix: 0, laps: [] });
    expect(localStorage.getItem(TIMER_STORAGE_KEY)).toBeNull();
  });

  it("counts running time only, but dates the session from the first start", () => {
    timer().toggle();
    passes(10 * MIN);
    timer().toggle();
    expect(timer()).toMatchObject({ status: "paused", accumulatedMs: 10 * MIN, startedAt: 0 });

    passes(60 * MIN);
    timer().toggle();
    expect(timer().sessionStartUnix).toBe(S0);
    expect(timer().accumulatedMs).toBe(10 * MIN);

    passes(15 * MIN);
    timer().reset();
    expect(backend.SaveSession).toHaveBeenCalledWith(
      expect.objectContaining({ startedAt: S0, endedAt: S0 + 85 * 60, durationSec: 1500 }),
    );
  });

  it("saves the label without outer spaces, and keeps it for the next run", () => {
    timer().setLabel("  Chapter 3 ");
    timer().toggle();
    passes(MIN);
    timer().reset();
    expect(backend.SaveSession).toHaveBeenCalledWith(expect.objectContaining({ label: "Chapter 3" }));
    expect(timer().label).toBe("  Chapter 3 ");
  });

  it("dates a restored run without a start second back from its end", () => {
    localStorage.setItem(TIMER_STORAGE_KEY, JSON.stringify({ accumulatedMs: 90_000 }));
    timer().restore();
    timer().reset();
    expect(backend.SaveSession).toHaveBeenCalledWith(
      expect.objectContaining({ startedAt: S0 - 90, endedAt: S0, durationSec: 90 }),
    );
  });

  it("while idle sends nothing and drops a stale record", () => {
    localStorage.setItem(TIMER_STORAGE_KEY, JSON.stringify({ accumulatedMs: 0 }));
    timer().reset();
    expect(backend.SaveSession).not.toHaveBeenCalled();
    expect(localStorage.getItem(TIMER_STORAGE_KEY)).toBeNull();
    expect(timer().status).toBe("idle");
  });

  it("keeps the label and returns to idle when saving fails or there is no bridge", () => {
    const save = vi.fn(() => Promise.reject("database is locked"));
    installFakeBackend({ SaveSession: save });
    timer().setLabel("writing");
    timer().toggle();
    passes(2 * MIN);
    expect(() => timer().reset()).not.toThrow();
    expect(save).toHaveBeenCalledWith(expect.objectContaining({ label: "writing" }));
    expect(timer()).toMatchObject({ status: "idle", label: "writing" });

    delete (window as Partial<Window>).velmo;
    timer().toggle();
    passes(2 * MIN);
    expect(() => timer().reset()).not.toThrow();
    expect(timer().status).toBe("idle");
  });
});

describe("laps", () => {
  it("are ignored while idle, record the paused total, and number from 1 each run", () => {
    timer().lap();
    expect(timer().laps).toEqual([]);

    timer().toggle();
    passes(5000);
    timer().lap();
    passes(3000);
    timer().toggle();
    passes(60_000);
    timer().lap();
    timer().lap();
    expect(timer().laps).toEqual([
      { index: 1, elapsedMs: 5000 },
      { index: 2, elapsedMs: 8000 },
      { index: 3, elapsedMs: 8000 },
    ]);
    expect(record().laps).toHaveLength(3);

    timer().reset();
    timer().toggle();
    passes(1000);
    timer().lap();
    expect(timer().laps).toEqual([{ index: 1, elapsedMs: 1000 }]);
  });
});

describe("autosave", () => {
  it("rewrites the record every 2 s while running and stops on pause", () => {
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    timer().toggle();
    passes(1999);
    expect(localStorage.getItem(TIMER_STORAGE_KEY)).toBeNull();
    passes(1);
    expect(record()).toEqual({ accumulatedMs: 2000, sessionStartUnix: S0, laps: [], label: "", plannedMinutes: 0 });
    passes(2000);
    expect(record().accumulatedMs).toBe(4000);

    passes(500);
    timer().toggle();
    expect(record().accumulatedMs).toBe(4500);
    const writesAtPause = setItem.mock.calls.length;
    passes(20_000);
    expect(setItem).toHaveBeenCalledTimes(writesAtPause);

    // Resuming writes at once and runs a single autosave, not a second one.
    timer().toggle();
    expect(setItem).toHaveBeenCalledTimes(writesAtPause + 1);
    passes(2000);
    expect(setItem).toHaveBeenCalledTimes(writesAtPause + 2);
    expect(record().accumulatedMs).toBe(6500);
  });


});

describe("restore", () => {
  const put = (text: string) => localStorage.setItem(TIMER_STORAGE_KEY, text);
  const laps = [
    { index: 1, elapsedMs: 30_000 },
    { index: 2, elapsedMs: 70_000 },
  ];

  it("brings a record back paused, with missing fields at their idle values", () => {
    put(JSON.stringify({ accumulatedMs: 90_000, laps }));
    timer().restore();
    expect(timer()).toMatchObject({
      status: "paused",
      startedAt: 0,
      accumulatedMs: 90_000,
      sessionStartUnix: 0,
      laps,
      label: "",
    });
    expect(timer().elapsedMs()).toBe(90_000);
  });

  it("starts no autosave: nothing is written until the user resumes", () => {
    put(JSON.stringify({ accumulatedMs: 90_000, sessionStartUnix: S0 - 600 }));
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    timer().restore();
    passes(10_000);
    expect(setItem).not.toHaveBeenCalled();
    timer().toggle();
    passes(1000);
    timer().reset();
    expect(backend.SaveSession).toHaveBeenCalledWith(
      expect.objectContaining({ startedAt: S0 - 600, durationSec: 91 }),
    );
  });

  it.each([
    ["not JSON", "{accumulatedMs:", null],
    ["JSON null", "null", null],
    ["a zero time", '{"accumulatedMs":0}', '{"accumulatedMs":0}'],
    ["a negative time", '{"accumulatedMs":-5}', '{"accumulatedMs":-5}'],
    ["no time", '{"laps":[]}', '{"laps":[]}'],
    ["a time that is text", '{"accumulatedMs":"90000"}', '{"accumulatedMs":"90000"}'],
  ])("leaves the stopwatch idle for %s", (_, text, left) => {
    put(text);
    timer().restore();
    expect(timer()).toMatchObject({ status: "idle", accumulatedMs: 0 });
    expect(localStorage.getItem(TIMER_STORAGE_KEY)).toBe(left);
  });

  it("drops fields of the wrong type instead of taking them into the state", () => {
    put(JSON.stringify({ accumulatedMs: 5000, sessionStartUnix: "x", laps: [{ index: "1" }], label: 7 }));
    timer().restore();
    expect(timer()).toMatchObject({ status: "paused", accumulatedMs: 5000, sessionStartUnix: 0, laps: [], label: "" });
  });
});

describe("planned runs", () => {
  it("P cycles off, 25, 50, 90; a typed plan goes on to the next larger", () => {
    const seen: number[] = [];
    for (let i = 0; i < 5; i++) {
      useTimerStore.getState().cyclePlan();
      seen.push(useTimerStore.getState().plannedMinutes);
    }
    expect(seen).toEqual([25, 50, 90, 0, 25]);
    useTimerStore.getState().setPlan(40);
    useTimerStore.getState().cyclePlan();
    expect(useTimerStore.getState().plannedMinutes).toBe(50);
  });

  it("is reached once, also when paused before it and resumed, and saved with its plan", () => {
    const reached = planReached();
    timer().setPlan(25);
    timer().toggle();
    vi.advanceTimersByTime(20 * 60_000);
    expect(reached(timer())).toBe(false);
    timer().toggle(); // pause short of the plan
    vi.advanceTimersByTime(60 * 60_000);
    expect(reached(timer())).toBe(false);
    timer().toggle();
    vi.advanceTimersByTime(5 * 60_000);
    expect(reached(timer())).toBe(true);
    timer().toggle();
    timer().toggle();
    vi.advanceTimersByTime(60_000);
    expect(reached(timer())).toBe(false);
    timer().reset();
    expect(backend.SaveSession).toHaveBeenCalledWith(
      expect.objectContaining({ durationSec: 26 * 60, plannedSec: 25 * 60, completed: true }),
    );
  });

  it("leaves an idle stretch out of a running or a paused run, never below zero", () => {
    timer().toggle();
    vi.advanceTimersByTime(30 * 60_000);
    const run = timer().sessionStartUnix;
    timer().leaveOut(20 * 60_000, run);
    expect(timer().elapsedMs()).toBe(10 * 60_000);
    timer().leaveOut(60_000, run + 1); // another run's stretch
    expect(timer().elapsedMs()).toBe(10 * 60_000);
    timer().toggle();
    timer().leaveOut(60 * 60_000, run);
    expect(timer().elapsedMs()).toBe(0);
  });
});
