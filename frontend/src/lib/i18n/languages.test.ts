import { describe, expect, it } from "vitest";
import { readLanguageChoice, resolveLanguage } from "./languages";

describe("the language spoken", () => {
  // The environment's preferred languages, first first, as the web view hands them over.
  it.each([
    [["de-DE", "en-US"], "de", "de-DE"],
    [["de-AT"], "de", "de-AT"],
    [["pt-BR"], "pt-BR", "pt-BR"],
    [["pt"], "pt-BR", "pt"],
    [["pt-PT", "es-MX"], "es", "es-MX"],
    [["zh-CN", "ja-JP"], "ja", "ja-JP"],
    [["fr-CA"], "fr", "fr-CA"],
    [["zh-CN", "ko"], "en", "en"],
    [[], "en", "en"],
    [["en-GB"], "en", "en-GB"],
  ])("for the system's %j is %s, with formats of %s", (preferred, language, formatLocale) => {
    expect(resolveLanguage("system", preferred)).toEqual({ language, formatLocale });
  });

  it.each([
    ["en", ["de-DE"], "en"],
    ["de", ["de-CH", "en"], "de-CH"],
    ["ja", ["en-US"], "ja"],
    ["de", ["de-NOT-A-TAG-@"], "de"],
  ])("chosen as %s under %j, writes formats as %s", (choice, preferred, formatLocale) => {
    expect(resolveLanguage(choice as "en", preferred)).toEqual({ language: choice, formatLocale });
  });

  it.each([
    [undefined, "system"],
    ["system", "system"],
    ["pt-BR", "pt-BR"],
    ["ja", "ja"],
    ["pt", "en"],
    ["klingon", "en"],
    [42, "en"],
  ])("stored as %j is read as %s", (stored, choice) => {
    expect(readLanguageChoice(stored)).toBe(choice);
  });
});
