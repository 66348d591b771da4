import { useEffect, useState, type KeyboardEvent } from "react";
import { t } from "@lingui/core/macro";
import { Trans, useLingui } from "@lingui/react/macro";
import { Button } from "@/components/ui/button";
import { GetGlobalShortcut, SetGlobalShortcut, type ShortcutStatus } from "@/lib/backend";
import { acceleratorLabel, acceleratorOf } from "./accelerator";

const BIND_COMMAND = "velmo --toggle";

/**
 * Why the key is not active, in the user's language. The back end's own
 * words (status.message) are English; its state says which case it is.
 */
function problemText({ state, accelerator }: ShortcutStatus): string {
  const key = acceleratorLabel(accelerator);
  if (state === "taken") return t`${key} is taken by another application`;
  if (state === "invalid") return t`${key} cannot be a shortcut`;
  if (state === "unavailable") {
    return t`This desktop lets no application take a global key. Bind the command ${BIND_COMMAND} to a key in its keyboard settings.`;
  }
  return "";
}

/** "Start or pause from anywhere": a key recorder, or how to bind the command where apps get no global key. */
export function ShortcutRow() {
  const [status, setStatus] = useState<ShortcutStatus | null>(null);
  const [recording, setRecording] = useState(false);
  const { t } = useLingui();
  useEffect(() => {
    let mounted = true;
    GetGlobalShortcut().then((answer) => mounted && setStatus(answer), () => {});
    return () => {
      mounted = false;
    };
  }, []);

  const apply = (accelerator: string) => {
    SetGlobalShortcut(accelerator).then(setStatus, (reason: unknown) =>
      setStatus({ accelerator, state: "invalid", message: String(reason) }),
    );
  };

  const record = (event: KeyboardEvent) => {
    event.preventDefault();
    event.stopPropagation();
    if (event.key === "Escape") return setRecording(false);
    const accelerator = acceleratorOf(event.nativeEvent);
    if (accelerator === null) return; // wait for a key with Ctrl, Alt or Super
    setRecording(false);
    apply(accelerator);
  };

  const unavailable = status?.state === "unavailable";
  const bound = status?.state === "active" ? status.accelerator : "";
  return (
    <div className="space-y-2 rounded-lg bg-black/30 px-4 py-3 backdrop-blur">
      <div className="flex items-center justify-between gap-4">
        <div>
          <div className="text-sm font-medium">
            <Trans>Start or pause from anywhere</Trans>
          </div>
          <div className="text-xs text-white/50">
            <Trans>A key that works while another application is in front</Trans>
          </div>
        </div>
        {!unavailable && (
          <div className="flex gap-2">
            <Button
              variant="secondary"
              aria-label={t`Shortcut`}
              onClick={() => setRecording(true)}
              onKeyDown={recording ? record : undefined}
              onBlur={() => setRecording(false)}
            >
              {recording ? t`Press the keys…` : bound ? acceleratorLabel(bound) : t`Set shortcut`}
            </Button>
            {bound && !recording && (
              <Button variant="ghost" onClick={() => apply("")}>
                <Trans>Turn off</Trans>
              </Button>
            )}
          </div>
        )}
      </div>
      {status && status.state !== "active" && status.message && (
        <p role="status" className="text-xs text-amber-200">
          {problemText(status)}
        </p>
      )}
      {unavailable && (
        <div className="flex items-center gap-2 text-xs">
          <code className="rounded bg-black/40 px-2 py-1">{BIND_COMMAND}</code>
          <Button variant="ghost" onClick={() => void navigator.clipboard?.writeText(BIND_COMMAND)}>
            <Trans>Copy</Trans>
          </Button>
        </div>
      )}
    </div>
  );
}
