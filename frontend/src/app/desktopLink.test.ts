import { afterEach, expect, it, vi } from "vitest";
import { useMiniModeStore } from "@/lib/miniModeStore";
import { useTimerStore } from "@/features/timer/timerStore";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeClock } from "@/test/fakeClock";
import { linkDesktop } from "./desktopLink";

let unlink = () => {};
afterEach(() => unlink());

const reportsSent = (backend: ReturnType<typeof installFakeBackend>) =>
  vi.mocked(backend.ReportStopwatch).mock.calls.map(([text]) => JSON.parse(text));

it("reports the restored run at once, then each change, and answers a command with the report after it", () => {
  fakeClock(new Date("2026-03-02T09:00:00"));
  const backend = installFakeBackend();
  useTimerStore.setState({ status: "paused", accumulatedMs: 5000.4, label: " Writing ", laps: [{ index: 1, elapsedMs: 1 }] });
  unlink = linkDesktop();
  const [first] = reportsSent(backend);
  expect(first).toMatchObject({ seq: 1, state: "paused", accumulatedMs: 5000, runningForMs: 0, laps: 1, label: "Writing", compact: false });

  const answer = JSON.parse(window.velmoDesktop!.apply("toggle"));
  vi.advanceTimersByTime(1500);
  expect(useTimerStore.getState().status).toBe("running");
  expect(answer).toMatchObject({ pageId: first.pageId, state: "running", runningForMs: 0 });
  // Newer than the report the change itself sent: the shell keeps whichever comes last.
  expect(answer.seq).toBeGreaterThan(reportsSent(backend).at(-1).seq);

  window.velmoDesktop!.apply("compact");
  expect(useMiniModeStore.getState().mini).toBe(true);
  const last = reportsSent(backend).at(-1);
  expect(last).toMatchObject({ compact: true, state: "running", runningForMs: 1500 });
  expect(last.seq).toBeGreaterThan(answer.seq);
});

it("acts as the keys do: start and pause only move the way they name, and unknown names are refused", () => {
  installFakeBackend();
  unlink = linkDesktop();
  const apply = (action: string) => JSON.parse(window.velmoDesktop!.apply(action)).state;
  expect(apply("pause")).toBe("idle");
  expect(apply("start")).toBe("running");
  expect(apply("start")).toBe("running");
  expect(apply("pause")).toBe("paused");
  expect(apply("reset")).toBe("idle");
  expect(() => window.velmoDesktop!.apply("toString")).toThrow(/unknown stopwatch action/);
  unlink();
  expect(window.velmoDesktop).toBeUndefined();
});
