// Texts a user sees or hears come from the message catalogue (src/lib/i18n):
// a word written into the markup, a toast or a notification would stay
// English in every language. Other literals (class names, keys, ids) pass.

const WORDS = "/[A-Za-z]/";
// The attributes and the page's own props that carry words for the user.
const TEXT_PROPS = "/^(aria-label|aria-valuetext|title|placeholder|alt|label|description|detail|legend)$/";
const MESSAGE = "Put user-visible text through the message catalogue (the Lingui macros).";

/** A literal string or an untagged template with words, as `parent`'s child or one choice of a condition. */
const literalsUnder = (parent) =>
  [">", "> ConditionalExpression >", "> LogicalExpression >"].flatMap((path) => [
    `${parent} ${path} Literal[value=${WORDS}]`,
    `${parent} ${path} TemplateLiteral > TemplateElement[value.raw=${WORDS}]`,
  ]);

// Any element but the catalogue's own components, whose words are the message.
const MARKUP = ["JSXFragment", "JSXElement[openingElement.name.name!=/^(Trans|Plural|Select|SelectOrdinal)$/]"];

const SELECTORS = [
  ...MARKUP.map((parent) => `${parent} > JSXText[value=${WORDS}]`),
  ...MARKUP.flatMap((parent) => literalsUnder(`${parent} > JSXExpressionContainer`)),
  ...literalsUnder(`JSXAttribute[name.name=${TEXT_PROPS}]`),
  ...literalsUnder(`JSXAttribute[name.name=${TEXT_PROPS}] > JSXExpressionContainer`),
  // toast("…"), toast.error("…", { description: "…", action: { label: "…" } }), notify({ title, body })
  ...literalsUnder(`CallExpression:matches([callee.name="toast"], [callee.object.name="toast"])`),
  ...literalsUnder(
    `CallExpression:matches([callee.name=/^(toast|notify)$/], [callee.object.name="toast"]) Property[key.name=/^(title|body|description|label)$/]`,
  ),
];

export const userTextRules = {
  "no-restricted-syntax": ["error", ...SELECTORS.map((selector) => ({ selector, message: MESSAGE }))],
};
