import { useEffect, useId, useState, type FormEvent } from "react";
import { t } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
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
import { formatDate } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { SYNC_POLL_MS } from "@/lib/useSyncRevision";

/** "never", or the local date and time of a Unix second. */
function when(seconds: number, locale: string): string {
  if (seconds <= 0) return t`never`;
  return formatDate(new Date(seconds * 1000), locale, { dateStyle: "medium", timeStyle: "short" });
}

// The problem is the file system's own text, kept as it came.
function stateWords(status: SyncStatus): string {
  if (status.state === "off") return t`Not syncing`;
  const { problem } = status;
  if (status.state === "paused") return t`Paused: ${problem}`;
  return t`Syncing`;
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
  const locale = useLocale();
  const { t } = useLingui();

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
    <section className="space-y-3" aria-label={t`Sync`}>
      <h2 className="text-lg font-medium">
        <Trans>Sync</Trans>
      </h2>
      <div className="space-y-3 rounded-lg bg-black/30 px-4 py-3 backdrop-blur">
        <p className="text-xs text-white/50">
          <Trans>
            Your sessions on every computer, through a folder your own file sync already carries. Each computer
            writes only its own file there.
          </Trans>
        </p>
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div className="min-w-0">
            <div className="text-sm font-medium" data-testid="sync-state">
              {stateWords(status)}
            </div>
            <div className="truncate text-xs text-white/50" data-testid="sync-folder">
              {status.folder || t`No folder chosen`}
            </div>
          </div>
          <div className="flex shrink-0 gap-2">
            <Button variant="secondary" onClick={() => void act(ChooseSyncFolder)}>
              <FolderSync className="me-2 size-4" /> <Trans>Choose folder</Trans>
            </Button>
            {status.folder && (
              <Button variant="ghost" onClick={() => void act(StopSync)}>
                <Trans>Stop syncing</Trans>
              </Button>
            )}
          </div>
        </div>
        {/* The back end has one notice, in English: a data folder copied from another computer. */}
        {status.notice && (
          <p role="status" className="text-xs text-amber-200">
            <Trans>
              This computer's data folder was copied from another computer. It now syncs as a computer of its own;
              no session was lost.
            </Trans>
          </p>
        )}
        {failure && (
          <p role="alert" className="text-xs text-red-200">
            {failure}
          </p>
        )}
        <form className="flex items-center gap-3" onSubmit={rename}>
          <label htmlFor={nameId} className="shrink-0 text-sm">
            <Trans>This computer</Trans>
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
          <div className="flex justify-between gap-3">
            <dt>
              <Trans>Last written</Trans>
            </dt>
            <dd data-testid="sync-last-write">{when(status.lastWrite, locale)}</dd>
          </div>
          <div className="flex justify-between gap-3">
            <dt>
              <Trans>Last read</Trans>
            </dt>
            <dd data-testid="sync-last-read">{when(status.lastRead, locale)}</dd>
          </div>
        </dl>
        {status.computers.length > 0 && (
          <div>
            <h3 className="text-sm text-white/60">
              <Trans>Other computers</Trans>
            </h3>
            <ul aria-label={t`Other computers`} className="text-sm">
              {status.computers.map((computer) => (
                <li key={computer.id} className="flex justify-between gap-3">
                  <span className="min-w-0 truncate">{computer.name}</span>
                  <span className="shrink-0 text-xs text-white/50">{when(computer.lastActivity, locale)}</span>
                </li>
              ))}
            </ul>
          </div>
        )}
      </div>
    </section>
  );
}
