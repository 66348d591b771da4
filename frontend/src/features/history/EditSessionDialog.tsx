import { useId, useState, type ChangeEvent, type FormEvent, type ReactNode } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { Button } from "@/components/ui/button";
import { Dialog, DialogClose, DialogContent, DialogDescription, DialogTitle } from "@/components/ui/dialog";
import { Input } from "@/components/ui/input";
import type { Session } from "@/lib/backend";
import { formatDate } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";
import { nowUnix } from "@/lib/localDays";
import { checkSessionForm, formFromSession, type SessionForm } from "./sessionForm";
import { saveEdit } from "./sessionChanges";

const FIELD_INPUT = "border-white/15 bg-black/30 text-white placeholder:text-white/30";

/** A labelled group of inputs with the message of what is wrong with them. */
function FieldGroup({ legend, error, errorId, children }: { legend: string; error?: string; errorId: string; children: ReactNode }) {
  return (
    <fieldset className="grid gap-1.5">
      <legend className="mb-1.5 text-sm font-medium text-white/80">{legend}</legend>
      {children}
      {error && (
        <p id={errorId} className="text-xs text-red-300">
          {error}
        </p>
      )}
    </fieldset>
  );
}

/** The end's time, with its date when the session runs past midnight. */
function endText(startedAt: number, durationSec: number, locale: string): string {
  const start = new Date(startedAt * 1000);
  const end = new Date((startedAt + durationSec) * 1000);
  if (end.toDateString() === start.toDateString()) {
    return formatDate(end, locale, { hour: "numeric", minute: "2-digit", second: "2-digit" });
  }
  return formatDate(end, locale, { dateStyle: "medium", timeStyle: "medium" });
}

function EditSessionForm({ session, onDone }: { session: Session; onDone: () => void }) {
  const [form, setForm] = useState(() => formFromSession(session));
  const [saving, setSaving] = useState(false);
  const ids = useId();
  const locale = useLocale();
  const { t } = useLingui();
  const check = checkSessionForm(form, nowUnix());
  const errors = check.ok ? {} : check.errors;

  const input = (name: keyof SessionForm, label: string, group: keyof typeof errors) => ({
    "aria-label": label,
    value: form[name],
    onChange: (event: ChangeEvent<HTMLInputElement>) => setForm({ ...form, [name]: event.target.value }),
    "aria-invalid": errors[group] !== undefined,
    "aria-describedby": errors[group] === undefined ? undefined : `${ids}-${group}`,
    className: FIELD_INPUT,
  });
  const number = { inputMode: "numeric", autoComplete: "off" } as const;
  const durationParts = [
    { part: "hours", name: t`Hours` },
    { part: "minutes", name: t`Minutes` },
    { part: "seconds", name: t`Seconds` },
  ] as const;
  const ends =
    check.startedAt !== undefined && check.durationSec !== undefined
      ? endText(check.startedAt, check.durationSec, locale)
      : undefined;

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!check.ok || saving) return;
    setSaving(true);
    const { startedAt, durationSec, label } = check;
    const saved = await saveEdit({ ...session, startedAt, durationSec, endedAt: startedAt + durationSec, label });
    setSaving(false);
    if (saved) onDone();
  }

  return (
    <form noValidate onSubmit={submit} className="grid gap-5">
      <FieldGroup legend={t`Label`} error={errors.label} errorId={`${ids}-label`}>
        <Input {...input("label", t`Label`, "label")} placeholder={t`No label`} />
      </FieldGroup>
      <FieldGroup legend={t({ message: "Start", context: "when a session began" })} error={errors.start} errorId={`${ids}-start`}>
        <div className="grid grid-cols-2 gap-2">
          <Input {...input("date", t`Start date`, "start")} {...number} placeholder={t`YYYY-MM-DD`} />
          <Input {...input("time", t`Start time`, "start")} {...number} placeholder={t`HH:MM:SS`} />
        </div>
      </FieldGroup>
      <FieldGroup legend={t`Duration`} error={errors.duration} errorId={`${ids}-duration`}>
        <div className="grid grid-cols-3 gap-2">
          {durationParts.map(({ part, name }) => (
            <div key={part} className="grid gap-1">
              <Input {...input(part, name, "duration")} {...number} />
              <span aria-hidden="true" className="text-xs text-white/50">
                {name}
              </span>
            </div>
          ))}
        </div>
      </FieldGroup>
      <p data-testid="session-end" className="text-sm text-white/60">
        {ends === undefined ? <Trans>Ends —</Trans> : <Trans>Ends {ends}</Trans>}
      </p>
      <div className="flex flex-wrap justify-end gap-2">
        <DialogClose asChild>
          <Button type="button" variant="ghost">
            <Trans>Cancel</Trans>
          </Button>
        </DialogClose>
        <Button type="submit" disabled={!check.ok || saving}>
          <Trans>Save</Trans>
        </Button>
      </div>
    </form>
  );
}

/** The edit dialog of one session; closed while `session` is null. */
export function EditSessionDialog({ session, onClose }: { session: Session | null; onClose: () => void }) {
  return (
    <Dialog open={session !== null} onOpenChange={(open) => open || onClose()}>
      <DialogContent className="border-white/10 bg-neutral-900/90 text-white backdrop-blur sm:max-w-md">
        <DialogTitle>
          <Trans>Edit session</Trans>
        </DialogTitle>
        <DialogDescription className="text-white/60">
          <Trans>Change its label, start or length.</Trans>
        </DialogDescription>
        {session && <EditSessionForm key={session.id} session={session} onDone={onClose} />}
      </DialogContent>
    </Dialog>
  );
}
