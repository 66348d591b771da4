// The page's lint rules: TypeScript's recommended checks, the rules of hooks,
// accessibility of the markup, the page's import layers and no literal text
// for the user. `npm test` runs them and fails on any warning.
import js from "@eslint/js";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import jsxA11y from "eslint-plugin-jsx-a11y";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import { readdirSync } from "node:fs";
import tseslint from "typescript-eslint";
import { userTextRules } from "./eslint/userText.js";

const root = import.meta.dirname;
const features = readdirSync(`${root}/src/features`);

// Imports flow one way: shared pieces (lib, components) -> features -> app.
// A feature takes what another one has only once it is shared.
const layers = [
  ...features.map((feature) => ({
    target: `./src/features/${feature}`,
    from: "./src/features",
    except: [`./${feature}`],
    message: "A feature never imports another: move what both need to src/lib or src/components.",
  })),
  {
    target: ["./src/lib", "./src/components"],
    from: ["./src/features", "./src/app"],
    message: "Shared pieces never import a feature or the app.",
  },
  {
    target: "./src/features",
    from: "./src/app",
    message: "A feature never imports the app, which puts the features together.",
  },
];

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    files: ["**/*.{ts,tsx}"],
    extends: [js.configs.recommended, ...tseslint.configs.recommended, jsxA11y.flatConfigs.recommended],
    languageOptions: { globals: globals.browser },
    plugins: { "react-hooks": reactHooks, "import-x": importX },
    settings: {
      // The files import-x/no-cycle reads to follow an import further (only .js otherwise).
      "import-x/extensions": [".ts", ".tsx", ".js"],
      // Resolves the "@/" alias as TypeScript does, so the rules below see every import.
      "import-x/resolver-next": [
        createNodeResolver({ tsconfig: { configFile: `${root}/tsconfig.json` }, extensions: [".ts", ".tsx", ".js"] }),
      ],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "import-x/no-restricted-paths": ["error", { basePath: root, zones: layers }],
      "import-x/no-cycle": ["error", { ignoreExternal: true }],
    },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["**/*.test.*", "src/test/**"],
    rules: userTextRules,
  },
);
