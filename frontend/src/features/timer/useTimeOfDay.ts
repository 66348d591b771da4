import { useEffect, useState } from "react";
import { formatTimeOfDay } from "@/lib/formats";

/**
 * The time of day as shown, hours and minutes. Checked every second so a
 * clock change or a wake shows at once, yet the view renders only when the
 * text changes, once a minute.
 */
export function useTimeOfDay() {
  const [text, setText] = useState(() => formatTimeOfDay());
  useEffect(() => {
    const id = setInterval(() => setText(formatTimeOfDay()), 1000);
    return () => clearInterval(id);
  }, []);
  return text;
}
