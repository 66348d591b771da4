import { useLingui } from "@lingui/react/macro";
import { X } from "lucide-react";
import type { HistoryFilter } from "@/lib/historyFilter";
import { dateOfKey, type DayRange } from "@/lib/dayRange";
import { formatDateRange } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";

const RANGE_OPTIONS: Intl.DateTimeFormatOptions = { day: "numeric", month: "short", year: "numeric" };

/** "Mar 3 – 9, 2025", or one date for a range of one day. */
const rangeText = ({ first, last }: DayRange, locale: string) =>
  formatDateRange(dateOfKey(first)!, dateOfKey(last)!, locale, RANGE_OPTIONS);

function Chip({ text, onClear }: { text: string; onClear(): void }) {
  const { t } = useLingui();
  return (
    <button
      type="button"
      aria-label={t`Clear the filter ${text}`}
      onClick={onClear}
      className="flex max-w-full items-center gap-1.5 rounded-full bg-white/15 py-1 ps-3 pe-2 text-sm transition hover:bg-white/25"
    >
      <span className="truncate">{text}</span>
      <X aria-hidden="true" className="size-3.5 text-white/60" />
    </button>
  );
}

/** The filter the list is under, one chip per part; a click on a chip drops its part. */
export function FilterChips({ filter, onChange }: { filter: HistoryFilter; onChange(filter: HistoryFilter): void }) {
  const { label, range } = filter;
  const locale = useLocale();
  const { t } = useLingui();
  if (label === undefined && !range) return null;
  return (
    <div role="group" aria-label={t`Filter`} className="flex flex-wrap gap-2">
      {label !== undefined && <Chip text={label || t`No label`} onClear={() => onChange({ range })} />}
      {range && <Chip text={rangeText(range, locale)} onClear={() => onChange({ label })} />}
    </div>
  );
}
