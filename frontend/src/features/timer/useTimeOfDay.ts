import { useEffect, useState } from "react";
import { formatTimeOfDay } from "@/lib/formats";

const MINUTE_MS = 60_000;
const currentMinute = () => Math.floor(Date.now() / MINUTE_MS);

/**
 * The time of day as shown, hours and minutes. Checked every second so a
 * clock change or a wake shows at once, yet the view renders only when the
 * minute changes. Formatted during render, so a failure there reaches the
 * screen's error boundary.
 */
export function useTimeOfDay() {
  const [minute, setMinute] = useState(currentMinute);
  useEffect(() => {
    const id = setInterval(() => setMinute(currentMinute()), 1000);
    return () => clearInterval(id);
  }, []);
  return formatTimeOfDay(new Date(minute * MINUTE_MS));
}
