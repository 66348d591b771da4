import { useEffect, useState } from "react";
import { formatTimeOfDay } from "@/lib/formats";
import { useLocale } from "@/lib/i18n/useLocale";

const MINUTE_MS = 60_000;
const currentMinute = () => Math.floor(Date.now() / MINUTE_MS);

/**
 * The time of day as shown, hours and minutes. It wakes once a minute, at
 * the minute's turn, and when the window comes back into view or focus (as
 * after a sleep or a clock change). Formatted during render, so a failure
 * there reaches the screen's error boundary.
 */
export function useTimeOfDay() {
  const locale = useLocale();
  const [minute, setMinute] = useState(currentMinute);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const refresh = () => {
      clearTimeout(timer);
      setMinute(currentMinute());
      timer = setTimeout(refresh, MINUTE_MS - (Date.now() % MINUTE_MS));
    };
    refresh();
    window.addEventListener("focus", refresh);
    document.addEventListener("visibilitychange", refresh);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("focus", refresh);
      document.removeEventListener("visibilitychange", refresh);
    };
  }, []);
  return formatTimeOfDay(new Date(minute * MINUTE_MS), locale);
}
