import { t } from "@lingui/core/macro";
import { toast } from "sonner";
import { SaveSession, type Session } from "@/lib/backend";

export const OUTBOX_STORAGE_KEY = "velmo.outbox";

// A session is known by its start second and its length; the back end uses
// the same match, so a resend of a save that did land stores nothing twice.
const sameSession = (a: Session, b: Session) => a.startedAt === b.startedAt && a.durationSec === b.durationSec;

const isSession = (value: unknown): value is Session =>
  typeof value === "object" &&
  value !== null &&
  Number.isFinite((value as Session).startedAt) &&
  Number.isFinite((value as Session).durationSec);

function readOutbox(): Session[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(OUTBOX_STORAGE_KEY) ?? "[]");
    return Array.isArray(parsed) ? parsed.filter(isSession) : [];
  } catch {
    return [];
  }
}

function writeOutbox(sessions: Session[]) {
  if (sessions.length === 0) localStorage.removeItem(OUTBOX_STORAGE_KEY);
  else localStorage.setItem(OUTBOX_STORAGE_KEY, JSON.stringify(sessions));
}

export const hasUnsavedSessions = () => readOutbox().length > 0;

let flushing: Promise<void> | undefined;

async function sendWaiting() {
  for (const session of readOutbox()) {
    try {
      await SaveSession(session);
    } catch {
      toast.error(t`Couldn't save the session`, {
        id: "session-save-failed",
        description: t`It is kept on this computer and saved as soon as the database can be reached.`,
      });
      return;
    }
    writeOutbox(readOutbox().filter((waiting) => !sameSession(waiting, session)));
  }
}

/**
 * Sends every session still waiting, oldest first, each removed once the
 * back end has stored it. A failure keeps it (and those after it) for the
 * next try and tells the user once. One flush at a time.
 */
export function flushOutbox(): Promise<void> {
  flushing ??= sendWaiting().finally(() => {
    flushing = undefined;
  });
  return flushing;
}

/** Keeps a finished run until the back end has stored it, then sends it. */
export function saveFinishedRun(session: Session): Promise<void> {
  writeOutbox([...readOutbox().filter((waiting) => !sameSession(waiting, session)), session]);
  // A flush already under way may have read the outbox before this session.
  return flushing ? flushing.then(flushOutbox) : flushOutbox();
}
