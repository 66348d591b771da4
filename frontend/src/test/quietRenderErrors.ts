import { onTestFinished, vi } from "vitest";

/**
 * For a test that makes a component throw on purpose: keeps React's log of
 * the error and jsdom's report of it as uncaught out of the output.
 */
export function quietRenderErrors() {
  vi.spyOn(console, "error").mockImplementation(() => {});
  const cancel = (event: ErrorEvent) => event.preventDefault();
  window.addEventListener("error", cancel);
  onTestFinished(() => window.removeEventListener("error", cancel));
}
