import { lingui } from "@lingui/vite-plugin";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import { thumbnails } from "./vite/thumbnails";

export default defineConfig({
  plugins: [
    // The macros turn texts in the code into catalogue look-ups.
    react({ babel: { plugins: ["@lingui/babel-plugin-lingui-macro"] } }),
    // A catalogue imported as a module arrives compiled, one chunk per language.
    lingui(),
    tailwindcss(),
    thumbnails(),
  ],
  resolve: {
    alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) },
  },
  build: {
    // The shell serves these files from memory; keep pictures as files so
    // they stay out of the script bundle.
    assetsInlineLimit: 0,
    // WebKit does not hand a module preloaded by <link rel="modulepreload">
    // to the import() that follows on this scheme: each lazy screen's chunks
    // were fetched and held twice. The import() fetches what it needs.
    modulePreload: false,
  },
  // Other characters escaped: a single one outside Latin-1 makes WebKit hold
  // the whole script as UTF-16, twice the memory.
  esbuild: { charset: "ascii" },
  test: {
    environment: "jsdom",
    setupFiles: ["./src/test/setup.ts"],
    restoreMocks: true,
    unstubGlobals: true,
  },
});
