import { useLayoutEffect, useRef } from "react";

/**
 * Text that changes every second, written as its element's whole content.
 * React would patch the text node in place instead, and WebKit answers each
 * such patch by running its display link for some 20 frames: a running
 * stopwatch woke the interface process 54 times a second instead of 12.
 */
export function ClockText({ text }: { text: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    // The span is ours alone: React renders it empty and never touches its children.
    if (ref.current) ref.current.textContent = text;
  }, [text]);
  return <span ref={ref} />;
}
