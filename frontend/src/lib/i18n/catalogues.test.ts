import { getCatalogs } from "@lingui/cli/api";
import { getConfig } from "@lingui/conf";
import { describe, expect, it } from "vitest";

// The catalogues against the code, as the extractor reads it: every text the
// code shows must be in every language, and no language may keep a text
// the code no longer shows.
const root = `${import.meta.dirname}/../../..`;
const config = getConfig({ cwd: root, configPath: `${root}/lingui.config.ts`, skipValidation: true });
const [catalog] = await getCatalogs(config);
const stored = await catalog.readAll();

/** The English texts of a catalogue's messages, sorted: what a reader of a failure recognises. */
const texts = (messages: Record<string, { message?: string }>) =>
  Object.entries(messages)
    .map(([id, message]) => message.message ?? id)
    .sort();

const used = texts((await catalog.collect()) ?? {});

describe.each(config.locales)("the %s catalogue", (locale) => {
  const messages = stored[locale] ?? {};

  it("holds exactly the messages the code uses", () => {
    expect(texts(messages)).toEqual(used);
  });

  it("translates every one of them", () => {
    const untranslated = Object.entries(messages)
      .filter(([, message]) => !message.translation?.trim())
      .map(([id, message]) => message.message ?? id);
    expect(untranslated).toEqual([]);
  });
});

/** The names a message fills in: `{name}`, and the counts of plurals. */
const placeholders = (text: string) => [...new Set([...text.matchAll(/\{(\w+)[,}]/g)].map(([, name]) => name))].sort();

describe.each(config.locales.filter((locale) => locale !== config.sourceLocale))("the %s translations", (locale) => {
  it("fill in the same values as English", () => {
    const differing = Object.values(stored[locale] ?? {})
      .filter((message) => message.translation && message.message)
      .filter((message) => placeholders(message.translation!).join() !== placeholders(message.message!).join())
      .map((message) => message.translation);
    expect(differing).toEqual([]);
  });
});
