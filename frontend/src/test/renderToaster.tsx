import { render, screen, waitFor } from "@/test/render";
import { expect } from "vitest";
import { AppToaster } from "@/app/AppToaster";

/** Renders the page's toaster, so a test sees the toasts the code under test raises. */
export function renderToaster() {
  render(<AppToaster />);
}

/**
 * Waits until a toast's text is seen. A toast enters the page transparent and
 * shows once mounted, an effect later: on a busy machine a test can find its
 * text before then.
 */
export async function expectToastText(text: string) {
  await waitFor(() => expect(screen.getByText(text)).toBeVisible());
}
