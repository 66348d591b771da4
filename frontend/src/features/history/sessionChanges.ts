import { t } from "@lingui/core/macro";
import { toast } from "sonner";
import { DeleteSession, RestoreSession, UpdateSession, type Session } from "@/lib/backend";
import { errorText } from "@/lib/errorText";
import { useHistoryStore } from "./historyStore";

/** How long a deleted session can be brought back. */
export const UNDO_MS = 5000;

const history = () => useHistoryStore.getState();

/** Stores an edited session and shows its stored form; false (and a toast) when the back end refused. */
export async function saveEdit(session: Session): Promise<boolean> {
  try {
    history().replace(await UpdateSession(session));
    return true;
  } catch (reason) {
    toast.error(t`Couldn't save the session`, { description: errorText(reason) });
    return false;
  }
}

async function restore(session: Session) {
  try {
    history().insert(await RestoreSession(session));
  } catch (reason) {
    toast.error(t`Couldn't bring the session back`, { description: errorText(reason) });
  }
}

/**
 * Takes the row away at once and deletes the session; for a while the
 * toast offers it back, with the same id, as the back end returned it.
 */
export async function deleteWithUndo(session: Session) {
  history().remove(session.id);
  let deleted: Session;
  try {
    deleted = await DeleteSession(session.id);
  } catch (reason) {
    history().insert(session);
    toast.error(t`Couldn't delete the session`, { description: errorText(reason) });
    return;
  }
  toast(t`Session deleted`, {
    duration: UNDO_MS,
    action: { label: t`Undo`, onClick: () => void restore(deleted) },
  });
}
