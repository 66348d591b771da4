import { ESLint } from "eslint";
import { beforeAll, describe, expect, it } from "vitest";

const eslint = new ESLint({ cwd: `${import.meta.dirname}/..` });
const FILE = "src/features/example/Example.tsx";

// The first run loads the configuration and its plugins.
beforeAll(() => eslint.lintText("", { filePath: FILE }), 60_000);

/** Whether the page's lint flags literal text in this component code. */
async function flagsText(code: string) {
  const [result] = await eslint.lintText(code, { filePath: FILE });
  return result.messages.some((message) => message.ruleId === "no-restricted-syntax");
}

describe("the lint rule against literal user-visible text", () => {
  it.each([
    ["text in the markup", `export const A = () => <p>Couldn't load</p>;`],
    ["a string child", `export const A = () => <p>{"Saved"}</p>;`],
    ["one branch of a condition", `export const A = (on: boolean) => <p>{on ? "On" : null}</p>;`],
    ["an accessible name", `export const A = () => <button aria-label="Pause" />;`],
    ["a tooltip in braces", `export const A = () => <button title={"Lap (L)"} />;`],
    ["a template", "export const A = (n: number) => <img alt={`Color ${n}`} />;"],
    ["a placeholder chosen by a condition", `export const A = (a: boolean) => <input placeholder={a ? "min" : "max"} />;`],
    ["a prop of the page's own rows", `export const A = () => <Row title="Sound" detail="A chime" />;`],
    ["a toast", `import { toast } from "sonner"; export const f = () => toast.error("Couldn't save");`],
    ["a toast's button", `import { toast } from "sonner"; export const f = (u: () => void) => toast("", { action: { label: "Undo", onClick: u } });`],
  ])("flags %s", async (_, code) => {
    expect(await flagsText(code)).toBe(true);
  });

  it.each([
    ["a catalogue message", `import { Trans } from "@lingui/react/macro"; export const A = () => <p><Trans>Saved</Trans></p>;`],
    ["a catalogue message in a fragment", `import { Trans } from "@lingui/react/macro"; export const A = () => <><Trans>Saved</Trans></>;`],
    ["a translated attribute", "import { t } from \"@lingui/core/macro\"; export const A = () => <button aria-label={t`Pause`} />;"],
    ["classes, keys and values", `export const A = () => <div className="flex gap-2" key="a"><option value="other" /></div>;`],
    ["signs without words", `export const A = () => <span>+ · —</span>;`],
  ])("lets %s pass", async (_, code) => {
    expect(await flagsText(code)).toBe(false);
  });
});
