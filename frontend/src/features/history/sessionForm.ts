import { t } from "@lingui/core/macro";
import type { Session } from "@/lib/backend";
import { dateKey } from "@/lib/formats";
import { MAX_LABEL_LENGTH } from "@/lib/labelLimit";

export const MAX_DURATION_SEC = 24 * 3600;

/** The edit form's fields as typed: a start date and time, a length in three parts. */
export type SessionForm = {
  label: string;
  date: string; // YYYY-MM-DD
  time: string; // HH:MM or HH:MM:SS
  hours: string;
  minutes: string;
  seconds: string;
};

export type FormErrors = Partial<Record<"label" | "start" | "duration", string>>;

export type FormCheck =
  | { ok: true; startedAt: number; durationSec: number; label: string }
  | { ok: false; errors: FormErrors; startedAt?: number; durationSec?: number };

const twoDigits = (n: number) => String(n).padStart(2, "0");

export function formFromSession(session: Session): SessionForm {
  const start = new Date(session.startedAt * 1000);
  const length = session.durationSec;
  return {
    label: session.label,
    date: dateKey(start),
    time: [start.getHours(), start.getMinutes(), start.getSeconds()].map(twoDigits).join(":"),
    hours: String(Math.floor(length / 3600)),
    minutes: String(Math.floor((length % 3600) / 60)),
    seconds: String(length % 60),
  };
}

type Parsed = { value: number } | { error: string };

function parseStart(date: string, time: string): Parsed {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date.trim());
  const clock = /^(\d{1,2}):(\d{2})(?::(\d{2}))?$/.exec(time.trim());
  if (!day || !clock) return { error: t`Enter the start as a date and a time` };
  const [year, month, dayOfMonth] = day.slice(1).map(Number);
  const [hour, minute, second] = clock.slice(1).map((part) => Number(part ?? 0));
  if (hour > 23 || minute > 59 || second > 59) return { error: t`That time does not exist` };
  const start = new Date(year, month - 1, dayOfMonth, hour, minute, second);
  if (start.getFullYear() !== year || start.getMonth() !== month - 1 || start.getDate() !== dayOfMonth) {
    return { error: t`That date does not exist` };
  }
  // A time the clocks skipped when they went forward comes back moved.
  if (start.getHours() !== hour || start.getMinutes() !== minute) {
    return { error: t`That time does not exist on this day: the clocks went forward` };
  }
  return { value: Math.floor(start.getTime() / 1000) };
}

function parseDuration(hours: string, minutes: string, seconds: string): Parsed {
  const parts = [hours, minutes, seconds].map((part) => part.trim());
  if (!parts.every((part) => /^\d*$/.test(part))) return { error: t`Use whole numbers for hours, minutes and seconds` };
  const [h, m, s] = parts.map(Number); // "" counts as 0
  if (m > 59 || s > 59) return { error: t`Minutes and seconds go up to 59` };
  const total = h * 3600 + m * 60 + s;
  if (total < 1) return { error: t`The duration must be at least 1 second` };
  if (total > MAX_DURATION_SEC) return { error: t`The duration must be at most 24 hours` };
  return { value: total };
}

/**
 * Checks the form as the back end will, with messages for the user. The
 * start and the length come back whenever each is valid on its own, so the
 * form can show the end while another field still needs fixing.
 */
export function checkSessionForm(form: SessionForm, nowUnix: number): FormCheck {
  const errors: FormErrors = {};
  const start = parseStart(form.date, form.time);
  const duration = parseDuration(form.hours, form.minutes, form.seconds);
  const label = form.label.trim();

  if ("error" in start) errors.start = start.error;
  else if (start.value > nowUnix) errors.start = t`The start must not be in the future`;
  if ("error" in duration) errors.duration = duration.error;
  // The back end counts characters, not UTF-16 units.
  if ([...label].length > MAX_LABEL_LENGTH) errors.label = t`The label must be at most ${MAX_LABEL_LENGTH} characters`;

  const startedAt = "value" in start ? start.value : undefined;
  const durationSec = "value" in duration ? duration.value : undefined;
  if (Object.keys(errors).length > 0) return { ok: false, errors, startedAt, durationSec };
  return { ok: true, startedAt: startedAt!, durationSec: durationSec!, label };
}
