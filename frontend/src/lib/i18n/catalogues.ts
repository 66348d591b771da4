import type { Messages } from "@lingui/core";
import type { Language } from "./languages";
import { PSEUDO_LANGUAGE } from "./pseudoLanguage";

// One chunk per language, fetched when it is spoken: the first script
// carries none, English included.
const LOADERS: Readonly<Record<Language, () => Promise<{ messages: Messages }>>> = {
  en: () => import("./locales/en.po"),
  de: () => import("./locales/de.po"),
  fr: () => import("./locales/fr.po"),
  es: () => import("./locales/es.po"),
  "pt-BR": () => import("./locales/pt-BR.po"),
  it: () => import("./locales/it.po"),
  ja: () => import("./locales/ja.po"),
};

/** The compiled messages of a language (or of the test builds' pseudo-language, made from English). */
export async function loadMessages(language: Language | typeof PSEUDO_LANGUAGE): Promise<Messages> {
  if (language !== PSEUDO_LANGUAGE) return (await LOADERS[language]()).messages;
  const [english, { pseudoMessages }] = await Promise.all([loadMessages("en"), import("./pseudoMessages")]);
  return pseudoMessages(english);
}
