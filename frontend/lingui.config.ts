import { defineConfig } from "@lingui/cli";

// The page's message catalogues: English is the source, written in the code
// through the macros; each language is one file in src/lib/i18n/locales.
export default defineConfig({
  sourceLocale: "en",
  locales: ["en", "de", "fr", "es", "pt-BR", "it", "ja"],
  catalogs: [
    {
      path: "<rootDir>/src/lib/i18n/locales/{locale}",
      include: ["<rootDir>/src"],
      exclude: ["**/*.test.*", "**/src/test/**"],
    },
  ],
  // Line numbers would change every catalogue with each edit of the code.
  formatOptions: { lineNumbers: false },
});
