import { useEffect, useState } from "react";
import { GetSyncStatus } from "./backend";

/** How often the page asks whether sync changed any session. */
export const SYNC_POLL_MS = 5000;

/**
 * The sync revision, asked for every few seconds: it grows whenever
 * sessions from another computer were merged, so a screen keyed by it
 * loads again. A failed answer keeps the last one.
 */
export function useSyncRevision(): number {
  const [revision, setRevision] = useState(0);
  useEffect(() => {
    let mounted = true;
    const ask = () =>
      GetSyncStatus().then(
        (status) => mounted && setRevision(status.revision),
        () => {},
      );
    const timer = window.setInterval(ask, SYNC_POLL_MS);
    return () => {
      mounted = false;
      window.clearInterval(timer);
    };
  }, []);
  return revision;
}
