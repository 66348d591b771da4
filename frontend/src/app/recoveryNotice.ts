import { t } from "@lingui/core/macro";
import { toast } from "sonner";
import { GetRecoveryReport, type RecoveryReport } from "@/lib/backend";

function recoveryMessage({ damagedFile, restoredBackup }: RecoveryReport) {
  return {
    title: restoredBackup
      ? t`Your database was damaged. Restored the backup ${restoredBackup}.`
      : t`Your database was damaged and no backup was found. Velmo started empty.`,
    description: t`The damaged file was kept at ${damagedFile}.`,
  };
}

/**
 * Tells the user once, at start-up, that the back end set a damaged
 * database aside; the toast stays until dismissed. A failed call says nothing.
 */
export async function announceRecovery() {
  let report: RecoveryReport | null;
  try {
    report = await GetRecoveryReport();
  } catch {
    return;
  }
  if (report === null) return;
  const { title, description } = recoveryMessage(report);
  // One id: a second mount (React's strict mode) shows no second toast.
  toast.warning(title, { id: "database-recovered", description, duration: Infinity, closeButton: true });
}
