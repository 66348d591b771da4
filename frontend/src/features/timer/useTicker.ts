import { useEffect, useReducer } from "react";

/** While active, redraws the calling view every `periodMs`. */
export function useTicker(active: boolean, periodMs = 250) {
  const [, bump] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (!active) return;
    const id = setInterval(bump, periodMs);
    return () => clearInterval(id);
  }, [active, periodMs]);
}
