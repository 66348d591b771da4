import { toast } from "sonner";
import { ExportSessions, ImportSessions, type ExportFormat } from "@/lib/backend";
import { errorText } from "@/lib/errorText";
import { useHistoryStore } from "./historyStore";

/** Writes every session to a file the user picks; a cancelled dialog says nothing. */
export async function exportSessions(format: ExportFormat) {
  try {
    const result = await ExportSessions(format);
    if (result === null) return;
    const noun = result.count === 1 ? "session" : "sessions";
    toast.success(`Exported ${result.count} ${noun}`, { description: result.path });
  } catch (reason) {
    toast.error("Couldn't export the sessions", { description: errorText(reason) });
  }
}

/** Reads sessions from a file the user picks and shows the list again with them. */
export async function importSessions() {
  try {
    const result = await ImportSessions();
    if (result === null) return;
    toast.success(`${result.added} added, ${result.skipped} skipped`);
  } catch (reason) {
    toast.error("Couldn't import the sessions", { description: errorText(reason) });
    return;
  }
  await useHistoryStore.getState().reload();
}
