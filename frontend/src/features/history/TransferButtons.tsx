import { useState } from "react";
import { Trans } from "@lingui/react/macro";
import { Download, Upload } from "lucide-react";
import { Button } from "@/components/ui/button";
import { exportSessions, importSessions } from "./sessionTransfer";

/** Export as CSV or JSON, and import; one native dialog at a time. */
export function TransferButtons() {
  const [busy, setBusy] = useState(false);
  const run = (transfer: () => Promise<void>) => async () => {
    setBusy(true);
    try {
      await transfer();
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex flex-wrap gap-2">
      <Button disabled={busy} onClick={run(() => exportSessions("csv"))}>
        <Download /> <Trans>Export CSV</Trans>
      </Button>
      <Button disabled={busy} onClick={run(() => exportSessions("json"))}>
        <Download /> <Trans>Export JSON</Trans>
      </Button>
      <Button disabled={busy} onClick={run(importSessions)}>
        <Upload /> <Trans>Import</Trans>
      </Button>
    </div>
  );
}
