import { i18n } from "@lingui/core";
import { describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { startLanguage, useLanguageStore } from "./languageStore";

describe("the language at start-up", () => {
  it.each([
    ["stored as Japanese", { language: "ja" }, ["de-DE"], "ja", "ja"],
    ["following the system", { language: "system" }, ["fr-CA", "en"], "fr", "fr-CA"],
    ["never stored", {}, ["pt-BR"], "pt-BR", "pt-BR"],
    ["stored as one this build does not speak", { language: "tlh" }, ["de-DE"], "en", "en"],
    ["a system language not spoken here", { language: "system" }, ["ko-KR"], "en", "en"],
  ])("%s", async (_, settings, preferred, locale, formatLocale) => {
    installFakeBackend({ GetSettings: async () => settings });
    vi.spyOn(navigator, "languages", "get").mockReturnValue(preferred);
    await startLanguage();
    expect(i18n.locale).toBe(locale);
    expect(i18n.locales).toEqual([formatLocale]);
  });

  it("follows the system when the settings cannot be read", async () => {
    installFakeBackend({ GetSettings: async () => Promise.reject("database is locked") });
    vi.spyOn(navigator, "languages", "get").mockReturnValue(["it-IT"]);
    vi.spyOn(console, "error").mockImplementation(() => {});
    await startLanguage();
    expect(i18n.locale).toBe("it");
    expect(useLanguageStore.getState().choice).toBe("system");
  });
});
