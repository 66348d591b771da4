import { useState } from "react";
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
    <div className="flex gap-2">
      <Button disabled={busy} onClick={run(() => exportSessions("csv"))}>
        <Download /> Export CSV
      </Button>
      <Button disabled={busy} onClick={run(() => exportSessions("json"))}>
        <Download /> Export JSON
      </Button>
      <Button disabled={busy} onClick={run(importSessions)}>
        <Upload /> Import
      </Button>
    </div>
  );
}
