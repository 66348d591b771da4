import { describe, expect, it } from "vitest";
import { fakeTimeZone } from "@/test/fakeTimeZone";
import { checkSessionForm, formFromSession, type SessionForm } from "./sessionForm";

const unix = (...parts: [number, number, number, number, number, number?]) =>
  new Date(parts[0], parts[1] - 1, parts[2], parts[3], parts[4], parts[5] ?? 0).getTime() / 1000;

const NOW = unix(2026, 12, 16, 12, 0);

const valid: SessionForm = {
  label: "  Writing  ",
  date: "2026-12-16",
  time: "09:30",
  hours: "1",
  minutes: "5",
  seconds: "3",
};

describe("checkSessionForm", () => {
  it("gives the start, the length and the trimmed label of a valid form", () => {
    expect(checkSessionForm(valid, NOW)).toEqual({
      ok: true,
      startedAt: unix(2026, 12, 16, 9, 30),
      durationSec: 3903,
      label: "Writing",
    });
  });

  it.each<[string, Partial<SessionForm>, string | null]>([
    ["1 second", { hours: "0", minutes: "", seconds: "1" }, null],
    ["24 hours", { hours: "24", minutes: "0", seconds: "0" }, null],
    ["nothing", { hours: "", minutes: "", seconds: "" }, "The duration must be at least 1 second"],
    ["zero", { hours: "0", minutes: "0", seconds: "0" }, "The duration must be at least 1 second"],
    ["24 hours and a second", { hours: "24", minutes: "0", seconds: "1" }, "The duration must be at most 24 hours"],
    ["60 minutes", { minutes: "60" }, "Minutes and seconds go up to 59"],
    ["60 seconds", { seconds: "60" }, "Minutes and seconds go up to 59"],
    ["a fraction", { minutes: "1.5" }, "Use whole numbers for hours, minutes and seconds"],
    ["a negative part", { hours: "-1" }, "Use whole numbers for hours, minutes and seconds"],
  ])("a duration of %s: %s", (_, change, message) => {
    const check = checkSessionForm({ ...valid, ...change }, NOW);
    expect(check.ok ? null : check.errors).toEqual(message === null ? null : { duration: message });
  });

  it.each<[string, Partial<SessionForm>, string | null]>([
    ["now", { date: "2026-12-16", time: "12:00:00" }, null],
    ["with seconds", { time: "09:30:59" }, null],
    ["one second ahead", { date: "2026-12-16", time: "12:00:01" }, "The start must not be in the future"],
    ["tomorrow", { date: "2026-12-17" }, "The start must not be in the future"],
    ["no date", { date: "" }, "Enter the start as a date and a time"],
    ["no time", { time: "" }, "Enter the start as a date and a time"],
    ["a date in another format", { date: "16/12/2026" }, "Enter the start as a date and a time"],
    ["the 30th of February", { date: "2026-02-30" }, "That date does not exist"],
    ["month 13", { date: "2026-13-01" }, "That date does not exist"],
    ["hour 24", { time: "24:00" }, "That time does not exist"],
    ["minute 60", { time: "09:60" }, "That time does not exist"],
  ])("a start %s: %s", (_, change, message) => {
    const check = checkSessionForm({ ...valid, ...change }, NOW);
    expect(check.ok ? null : check.errors).toEqual(message === null ? null : { start: message });
  });

  it.each([
    ["200 characters", "x".repeat(200), null],
    ["200 emoji: characters, not UTF-16 units", "🍅".repeat(200), null],
    ["201 characters", "x".repeat(201), "The label must be at most 200 characters"],
    ["200 characters inside spaces", ` ${"x".repeat(200)} `, null],
  ])("a label of %s", (_, label, message) => {
    const check = checkSessionForm({ ...valid, label }, NOW);
    expect(check.ok ? null : check.errors).toEqual(message === null ? null : { label: message });
  });

  it("reports every wrong field at once, and still gives the valid parts for the end", () => {
    const check = checkSessionForm({ ...valid, label: "x".repeat(201), date: "2026-12-17" }, NOW);
    expect(check).toEqual({
      ok: false,
      errors: { label: expect.any(String), start: "The start must not be in the future" },
      startedAt: unix(2026, 12, 17, 9, 30),
      durationSec: 3903,
    });
  });

  it("refuses a time the clocks skipped when they went forward", () => {
    fakeTimeZone("Europe/Berlin");
    const check = checkSessionForm({ ...valid, date: "2026-03-29", time: "02:30" }, NOW);
    expect(check.ok ? null : check.errors).toEqual({
      start: "That time does not exist on this day: the clocks went forward",
    });
  });
});

describe("formFromSession", () => {
  it("fills the fields from a stored session and reads back unchanged", () => {
    const session = {
      id: 7,
      startedAt: unix(2026, 12, 16, 9, 5, 7),
      endedAt: 0,
      durationSec: 3661,
      plannedSec: 0,
      label: "Reading",
      completed: true,
    };
    const form = formFromSession(session);
    expect(form).toEqual({ label: "Reading", date: "2026-12-16", time: "09:05:07", hours: "1", minutes: "1", seconds: "1" });
    expect(checkSessionForm(form, NOW)).toEqual({ ok: true, startedAt: session.startedAt, durationSec: 3661, label: "Reading" });
  });
});
