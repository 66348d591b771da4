import { i18n as pageI18n, type I18n } from "@lingui/core";
import { useLingui } from "@lingui/react";

/** The locale dates and numbers follow: the language spoken, in the environment's region where it matches. */
const formatLocaleOf = (i18n: I18n) => {
  const locales = i18n.locales;
  return (Array.isArray(locales) ? locales[0] : locales) ?? i18n.locale;
};

/** The format locale, outside React: read afresh at each use. */
export const currentLocale = () => formatLocaleOf(pageI18n);

/** The format locale; the calling view renders again when the language changes. */
export function useLocale(): string {
  return formatLocaleOf(useLingui().i18n);
}
