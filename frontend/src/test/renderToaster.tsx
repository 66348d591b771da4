import { render } from "@testing-library/react";
import { vi } from "vitest";
import { AppToaster } from "@/app/AppToaster";

/** Renders the page's toaster, so a test sees the toasts the code under test raises. */
export function renderToaster() {
  // jsdom has no media queries; the toaster's "system" theme asks for one.
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: false,
    media: query,
    addEventListener() {},
    removeEventListener() {},
    addListener() {},
    removeListener() {},
  }));
  render(<AppToaster />);
}
