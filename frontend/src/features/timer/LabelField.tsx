import { useId, useState, type KeyboardEvent } from "react";
import { useLingui } from "@lingui/react/macro";
import { GetRecentLabels } from "@/lib/backend";
import { MAX_LABEL_LENGTH } from "@/lib/labelLimit";
import { useTimerStore } from "./timerStore";

const RECENT_LABELS = 8;

/** Enter and Escape only leave the field; the keys' shortcuts are not for here. */
function leaveOnEnterOrEscape(event: KeyboardEvent<HTMLInputElement>) {
  if (event.key !== "Enter" && event.key !== "Escape") return;
  event.preventDefault();
  event.currentTarget.blur();
}

/** What the run is for, saved with its session; recent labels offered as suggestions. */
export function LabelField() {
  const label = useTimerStore((s) => s.label);
  const setLabel = useTimerStore((s) => s.setLabel);
  const [recent, setRecent] = useState<string[]>([]);
  const suggestionsId = useId();
  const { t } = useLingui();

  // Asked afresh on each focus: a run saved since may have added one.
  const loadRecent = () => {
    GetRecentLabels(RECENT_LABELS).then(setRecent, () => {});
  };

  return (
    <>
      <input
        type="text"
        aria-label={t`Label`}
        placeholder={t`What are you working on?`}
        value={label}
        // Counts UTF-16 units, never more than characters: within the back end's limit.
        maxLength={MAX_LABEL_LENGTH}
        list={suggestionsId}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => setLabel(event.target.value)}
        onFocus={loadRecent}
        onKeyDown={leaveOnEnterOrEscape}
        className="w-80 max-w-full rounded-full border border-transparent bg-transparent px-4 py-1.5 text-center text-sm text-white/80 transition placeholder:text-white/35 hover:bg-white/5 focus:border-white/15 focus:bg-black/30"
      />
      <datalist id={suggestionsId}>
        {recent.map((suggestion) => (
          <option key={suggestion} value={suggestion} />
        ))}
      </datalist>
    </>
  );
}
