import { i18n } from "@lingui/core";
import { I18nProvider } from "@lingui/react";
import { render as renderAlone, type RenderOptions } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";

export * from "@testing-library/react";

function PageLanguage({ children }: { children: ReactNode }) {
  return <I18nProvider i18n={i18n}>{children}</I18nProvider>;
}

/** Renders as the page does: inside the provider of the language spoken. */
export function render(ui: ReactElement, options?: RenderOptions) {
  return renderAlone(ui, { wrapper: PageLanguage, ...options });
}
