import type { Messages } from "@lingui/core";

// Each word grows by 40 %, as words do from English to German: a long word
// stays one word, so it cannot wrap where a translation could not either.
// Single letters are the keys of shortcuts, the same in every language.
const lengthen = (text: string) =>
  text.replace(/\p{L}{2,}/gu, (word) => word + word.slice(0, Math.ceil(word.length * 0.4)));

/** A compiled message's part: text, or a placeholder [name, type, format or plural cases]. */
type Part = string | [name: string, type?: string, format?: unknown];

function lengthenPart(part: Part): Part {
  if (typeof part === "string") return lengthen(part);
  // A placeholder: its name stays, the texts of its plural or select cases grow.
  const [name, type, cases] = part;
  if (typeof cases !== "object" || cases === null) return part;
  const grown = Object.fromEntries(
    Object.entries(cases).map(([key, value]) => [key, Array.isArray(value) ? value.map(lengthenPart) : value]),
  );
  return [name, type, grown];
}

/** The English catalogue with every text lengthened; placeholders and plural forms kept. */
export function pseudoMessages(english: Messages): Messages {
  return Object.fromEntries(
    Object.entries(english).map(([id, message]) => [
      id,
      typeof message === "string" ? lengthen(message) : (message as Part[]).map(lengthenPart),
    ]),
  );
}
