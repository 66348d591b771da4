/**
 * A made-up language whose every text is about 40 % longer than English, for
 * the real-app tests of the layout. Only a page under automation (the test
 * build's WebDriver session) takes it, when the test asked for it here.
 */
export const PSEUDO_LANGUAGE = "pseudo";

export const PSEUDO_LANGUAGE_KEY = "velmo.testLanguage";

export function pseudoLanguageAsked(): boolean {
  try {
    return navigator.webdriver === true && localStorage.getItem(PSEUDO_LANGUAGE_KEY) === PSEUDO_LANGUAGE;
  } catch {
    return false;
  }
}
