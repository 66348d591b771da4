import type { CSSProperties } from "react";
import { useLingui } from "@lingui/react/macro";
import { CircleCheck, Info, LoaderCircle, OctagonX, TriangleAlert } from "lucide-react";
import { Toaster, type ToasterProps } from "sonner";

const ICONS: ToasterProps["icons"] = {
  success: <CircleCheck className="size-4" />,
  info: <Info className="size-4" />,
  warning: <TriangleAlert className="size-4" />,
  error: <OctagonX className="size-4" />,
  loading: <LoaderCircle className="size-4 animate-spin" />,
};

// Toasts take their colours and corners from the theme's tokens.
const THEME_VARIABLES = {
  "--normal-bg": "var(--popover)",
  "--normal-text": "var(--popover-foreground)",
  "--normal-border": "var(--border)",
  "--border-radius": "var(--radius)",
} as CSSProperties;

// Dark like the rest of the page, whatever the desktop prefers: a light
// toast's grey description is unreadable on the page's dark toast colours.
export function AppToaster(props: ToasterProps) {
  const { t } = useLingui();
  return (
    <Toaster
      theme="dark"
      className="toaster group"
      icons={ICONS}
      style={THEME_VARIABLES}
      containerAriaLabel={t`Notifications`}
      toastOptions={{ closeButtonAriaLabel: t`Close` }}
      {...props}
    />
  );
}
