import { plural, t } from "@lingui/core/macro";
import { toast } from "sonner";
import { ExportSessions, ImportSessions, type ExportFormat } from "@/lib/backend";
import { errorText } from "@/lib/errorText";
import { formatNumber } from "@/lib/formats";
import { currentLocale } from "@/lib/i18n/useLocale";
import { useHistoryStore } from "./historyStore";

/** Writes every session to a file the user picks; a cancelled dialog says nothing. */
export async function exportSessions(format: ExportFormat) {
  try {
    const result = await ExportSessions(format);
    if (result === null) return;
    const { count } = result;
    toast.success(plural(count, { one: "Exported # session", other: "Exported # sessions" }), {
      description: result.path,
    });
  } catch (reason) {
    toast.error(t`Couldn't export the sessions`, { description: errorText(reason) });
  }
}

/** Reads sessions from a file the user picks and shows the list again with them. */
export async function importSessions() {
  try {
    const result = await ImportSessions();
    if (result === null) return;
    const added = formatNumber(result.added, currentLocale());
    const skipped = formatNumber(result.skipped, currentLocale());
    toast.success(t`${added} added, ${skipped} skipped`);
  } catch (reason) {
    toast.error(t`Couldn't import the sessions`, { description: errorText(reason) });
    return;
  }
  await useHistoryStore.getState().reload();
}
