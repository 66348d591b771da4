import { useId } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { LANGUAGES, readLanguageChoice } from "@/lib/i18n/languages";
import { useLanguageStore } from "@/lib/i18n/languageStore";

/** "System" or a language, each named in itself; a change applies at once. */
export function LanguageSection() {
  const choice = useLanguageStore((s) => s.choice);
  const choose = useLanguageStore((s) => s.choose);
  const { t } = useLingui();
  const labelId = useId();
  return (
    <section className="space-y-3">
      <h2 id={labelId} className="text-lg font-medium">
        <Trans>Language</Trans>
      </h2>
      <div className="flex items-center justify-between gap-4 rounded-lg bg-black/30 px-4 py-3 backdrop-blur">
        <p className="text-xs text-white/50">
          <Trans>
            Dates, times and numbers are written as the language's region writes them. Weeks start on Monday.
          </Trans>
        </p>
        <select
          aria-labelledby={labelId}
          value={choice}
          onChange={(event) => choose(readLanguageChoice(event.target.value))}
          className="shrink-0 rounded-md border border-white/15 bg-black/40 px-2 py-1 text-sm"
        >
          <option value="system" className="bg-neutral-900">
            {t`System`}
          </option>
          {LANGUAGES.map(({ tag, name }) => (
            <option key={tag} value={tag} lang={tag} className="bg-neutral-900">
              {name}
            </option>
          ))}
        </select>
      </div>
    </section>
  );
}
