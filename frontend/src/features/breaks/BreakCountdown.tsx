import { useEffect, useState } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { Coffee } from "lucide-react";
import { formatClock } from "@/lib/formats";
import { useBreakStore } from "./breakStore";

/** The break's countdown on the timer screen; it ends by itself, Escape skips it, Space starts the next run. */
export function BreakCountdown() {
  const endsAt = useBreakStore((s) => s.endsAt);
  const [now, setNow] = useState(Date.now);
  const { t } = useLingui();
  useEffect(() => {
    if (endsAt === 0) return;
    const ticker = setInterval(() => setNow(Date.now()), 250);
    return () => clearInterval(ticker);
  }, [endsAt]);
  if (endsAt === 0 || now >= endsAt) return null;
  return (
    <div
      role="status"
      aria-label={t`Break`}
      className="flex items-center gap-3 rounded-full bg-black/30 px-5 py-2 text-sm text-white/80 backdrop-blur"
    >
      <Coffee className="size-4" />
      <span>
        <Trans>Break</Trans>
      </span>
      <span className="font-mono tabular-nums">{formatClock(endsAt - now + 999)}</span>
      <span className="text-xs text-white/40">
        <Trans>Esc skip · Space next run</Trans>
      </span>
    </div>
  );
}
