/** The languages the page speaks, each named in itself. English is the source. */
export const LANGUAGES = [
  { tag: "en", name: "English" },
  { tag: "de", name: "Deutsch" },
  { tag: "fr", name: "Français" },
  { tag: "es", name: "Español" },
  { tag: "pt-BR", name: "Português (Brasil)" },
  { tag: "it", name: "Italiano" },
  { tag: "ja", name: "日本語" },
] as const;

export type Language = (typeof LANGUAGES)[number]["tag"];

/** The stored setting `language`: the environment's language, or one chosen. */
export type LanguageChoice = "system" | Language;

export const SOURCE_LANGUAGE: Language = "en";

const isLanguage = (value: unknown): value is Language => LANGUAGES.some((language) => language.tag === value);

/** The stored setting as read: unset is "system", a language this build does not speak is English. */
export function readLanguageChoice(value: unknown): LanguageChoice {
  if (value === undefined || value === "system") return "system";
  return isLanguage(value) ? value : SOURCE_LANGUAGE;
}

/** The supported language a preferred-language tag asks for: Brazilian Portuguese by its region, the others by language alone. */
export function matchLanguage(tag: string): Language | undefined {
  const [primary, ...rest] = tag.toLowerCase().split("-");
  if (primary === "pt") return rest.length === 0 || rest.includes("br") ? "pt-BR" : undefined;
  return LANGUAGES.find((language) => language.tag === primary)?.tag;
}

/** A tag Intl takes, or undefined: the environment may hand over anything. */
function intlLocale(tag: string): string | undefined {
  try {
    return Intl.getCanonicalLocales(tag)[0];
  } catch {
    return undefined;
  }
}

/**
 * The language to speak and the locale its dates and numbers follow. "system"
 * takes the first preferred language spoken here, else English. The formats
 * follow the region of the preferred language that matches the one spoken
 * (German in Austria writes dates as Austria does), else the language's own.
 */
export function resolveLanguage(choice: LanguageChoice, preferred: readonly string[]) {
  const language =
    choice === "system"
      ? (preferred.map(matchLanguage).find((match) => match !== undefined) ?? SOURCE_LANGUAGE)
      : choice;
  const regional = preferred.find((tag) => matchLanguage(tag) === language);
  const formatLocale = (regional && intlLocale(regional)) ?? language;
  return { language, formatLocale };
}
