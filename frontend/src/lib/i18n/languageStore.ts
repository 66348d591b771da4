import { i18n } from "@lingui/core";
import { create } from "zustand";
import { writeSetting } from "@/lib/appearance/writeSetting";
import { GetSettings } from "@/lib/backend";
import { loadMessages } from "./catalogues";
import { readLanguageChoice, resolveLanguage, SOURCE_LANGUAGE, type LanguageChoice } from "./languages";
import { PSEUDO_LANGUAGE, pseudoLanguageAsked } from "./pseudoLanguage";

type LanguageState = {
  /** What Settings shows: the environment's language or one chosen. */
  choice: LanguageChoice;
  /** Stores the choice and speaks it at once. */
  choose(choice: LanguageChoice): void;
};

let lastAsked = 0;

/** Loads the language's catalogue and makes it the page's; of overlapping calls the last one asked wins. */
async function speak(choice: LanguageChoice | typeof PSEUDO_LANGUAGE) {
  const asked = ++lastAsked;
  const { language, formatLocale } =
    choice === PSEUDO_LANGUAGE
      ? ({ language: PSEUDO_LANGUAGE, formatLocale: SOURCE_LANGUAGE } as const)
      : resolveLanguage(choice, navigator.languages ?? []);
  const messages = await loadMessages(language);
  if (asked !== lastAsked) return;
  i18n.loadAndActivate({ locale: language, locales: [formatLocale], messages });
  // Fonts and hyphenation follow the document's language.
  document.documentElement.lang = language === PSEUDO_LANGUAGE ? SOURCE_LANGUAGE : language;
}

export const useLanguageStore = create<LanguageState>()((set) => ({
  choice: "system",
  choose(choice) {
    set({ choice });
    writeSetting("language", JSON.stringify(choice));
    // A catalogue that cannot be fetched leaves the page in the language it speaks.
    speak(choice).catch((reason: unknown) => console.error("Velmo: language not loaded:", reason));
  },
}));

/**
 * Speaks the stored language before the page's first frame. English, the
 * language most often spoken and the one to fall back on, is fetched while
 * the settings are read. When they cannot be read the environment's
 * language applies; when its catalogue cannot be fetched, English.
 */
export async function startLanguage() {
  if (pseudoLanguageAsked()) return speak(PSEUDO_LANGUAGE);
  const english = loadMessages(SOURCE_LANGUAGE);
  english.catch(() => {}); // seen below, if it comes to that
  let choice: LanguageChoice = "system";
  try {
    choice = readLanguageChoice((await GetSettings()).language);
  } catch {
    // the environment's language
  }
  useLanguageStore.setState({ choice });
  try {
    await speak(choice);
  } catch {
    i18n.loadAndActivate({ locale: SOURCE_LANGUAGE, locales: [SOURCE_LANGUAGE], messages: await english });
  }
}

/** Back to the page-load choice, dropping a language still on its way; for tests. */
export function resetLanguageStore() {
  lastAsked++;
  useLanguageStore.setState({ choice: "system" });
}
