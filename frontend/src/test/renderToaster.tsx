import { render } from "@testing-library/react";
import { AppToaster } from "@/app/AppToaster";

/** Renders the page's toaster, so a test sees the toasts the code under test raises. */
export function renderToaster() {
  render(<AppToaster />);
}
