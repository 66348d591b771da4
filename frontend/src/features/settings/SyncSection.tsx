import { useEffect, useId, useState, type FormEvent } from "react";
import { FolderSync } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import {
  ChooseSyncFolder,
  GetSyncStatus,
  SetDeviceName,
  StopSync,
  type SyncStatus,
} from "@/lib/backend";
import { SYNC_POLL_MS } from "@/lib/useSyncRevision";

/** "never", or the local date and time of a Unix second. */
function when(seconds: number): string {
  if (seconds <= 0) return "never";
  return new Date(seconds * 1000).toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short" });
}

function stateWords(status: SyncStatus): string {
  if (status.state === "off") return "Not syncing";
  if (status.state === "paused") return `Paused: ${status.problem}`;
  return "Syncing";
}

/**
 * Sync through a folder the user's own file sync (Syncthing, Nextcloud,
 * Dropbox, a network share) carries between computers. The status is asked
 * for again every few seconds while the screen is open.
 */
export function SyncSection() {
  const [status, setStatus] = useState<SyncStatus | null>(null);
  const [name, setName] = useState<string | null>(null);
  const [failure, setFailure] = useState("");
  const nameId = useId();

  useEffect(() => {
    let mounted = true;
    const ask = () =>
      GetSyncStatus().then(
        (answer) => mounted && setStatus(answer),
        () => {},
      );
    void ask();
    const timer = window.setInterval(ask, SYNC_POLL_MS);
    return () => {
      mounted = false;
      window.clearInterval(timer);
    };
  }, []);

  async function act(change: () => Promise<SyncStatus>) {
    try {
      setStatus(await change());
      setFailure("");
    } catch (reason) {
      setFailure(String(reason));
    }
  }

  function rename(event: FormEvent) {
    event.preventDefault();
    if (name === null || name.trim() === "" || name === status?.deviceName) return;
    void act(() => SetDeviceName(name.trim())).then(() => setName(null));
  }

  if (!status) return null;
  return (
    <section className="space-y-3" aria-label="Sync">
      <h2 className="text-lg font-medium">Sync</h2>
      <div className="space-y-3 rounded-lg bg-black/30 px-4 py-3 backdrop-blur">
        <p className="text-xs text-white/50">
          Your sessions on every computer, through a folder your own file sync already carries. Each computer
          writes only its own file there.
        </p>
        <div className="flex items-center justify-between gap-3">
          <div className="min-w-0">
            <div className="text-sm font-medium" data-testid="sync-state">
              {stateWords(status)}
            </div>
            <div className="truncate text-xs text-white/50" data-testid="sync-folder">
              {status.folder || "No folder chosen"}
            </div>
          </div>
          <div className="flex shrink-0 gap-2">
            <Button variant="secondary" onClick={() => void act(ChooseSyncFolder)}>
              <FolderSync className="mr-2 size-4" /> Choose folder
            </Button>
            {status.folder && (
              <Button variant="ghost" onClick={() => void act(StopSync)}>
                Stop syncing
              </Button>
            )}
          </div>
        </div>
        {status.notice && (
          <p role="status" className="text-xs text-amber-200">
            {status.notice}
          </p>
        )}
        {failure && (
          <p role="alert" className="text-xs text-red-200">
            {failure}
          </p>
        )}
        <form className="flex items-center gap-3" onSubmit={rename}>
          <label htmlFor={nameId} className="shrink-0 text-sm">
            This computer
          </label>
          <Input
            id={nameId}
            value={name ?? status.deviceName}
            maxLength={100}
            onChange={(event) => setName(event.target.value)}
            onBlur={rename}
          />
        </form>
        <dl className="space-y-1 text-xs text-white/60">
          <div className="flex justify-between">
            <dt>Last written</dt>
            <dd data-testid="sync-last-write">{when(status.lastWrite)}</dd>
          </div>
          <div className="flex justify-between">
            <dt>Last read</dt>
            <dd data-testid="sync-last-read">{when(status.lastRead)}</dd>
          </div>
        </dl>
        {status.computers.length > 0 && (
          <div>
            <h3 className="text-sm text-white/60">Other computers</h3>
            <ul aria-label="Other computers" className="text-sm">
              {status.computers.map((computer) => (
                <li key={computer.id} className="flex justify-between">
                  <span>{computer.name}</span>
                  <span className="text-xs text-white/50">{when(computer.lastActivity)}</span>
                </li>
              ))}
            </ul>
          </div>
        )}
      </div>
    </section>
  );
}
