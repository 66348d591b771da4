// Appearance settings stored in a shape the page does not expect (written by
// hand, by another build or by a damaged disk) still give a working window
// after a restart: the stopwatch runs from the keyboard and the settings
// screen opens with an editor it can draw.
import assert from "node:assert/strict";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { callBridge } from "./lib/bridge.mjs";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const start = launchAppsPerTest();

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);
const alerts = (driver) => driver.findElements(By.css('[role="alert"]'));

// [what is stored, its settings, the colour inputs the editor then shows]
const CASES = [
  ["a shader config with a text speed", { background: { kind: "shader", value: "mesh" }, shaderConfigs: { mesh: { speed: "fast" } } }, 4],
  ["a background kind that is a number", { background: { kind: 7 } }, 0],
  ["a shader config without colours", { background: { kind: "shader", value: "neuro" }, shaderConfigs: { neuro: { speed: 1, scale: 1 } } }, 3],
  ["a shader id that names an object property", { background: { kind: "shader", value: "constructor" }, shaderConfigs: { constructor: 5 } }, 0],
  ["shader configs that are a list", { background: { kind: "shader", value: "warp" }, shaderConfigs: [1, 2], timerAnimation: "yes" }, 3],
];

for (const [name, settings, colorInputs] of CASES) {
  test(`${name}: the timer runs after a restart and the settings screen opens`, { timeout: 90_000 }, async () => {
    const first = await start();
    for (const [key, value] of Object.entries(settings)) {
      await callBridge(first.driver, "SetSetting", key, JSON.stringify(value));
    }
    await first.quit();

    const { driver } = await start({ home: first.home });
    await waitFor(async () => (await clockText(driver)) === "00:00", { message: "the timer screen" });
    assert.ok(await driver.findElement(By.css('[data-testid="background-overlay"]')).isDisplayed());
    await sleep(300); // the key listener attaches just after the first paint
    await driver.actions().sendKeys(" ").perform();
    // Any time past zero: a shader drawn in software can slow the page enough to miss 00:01.
    const running = async () => {
      const text = await clockText(driver);
      return text !== null && text !== "00:00";
    };
    await waitFor(running, { timeout: 20_000, message: "the clock to start" });

    await driver.findElement(By.css('a[title="Settings"]')).click();
    await waitFor(() => driver.findElement(By.xpath('//h1[text()="Settings"]')), { message: "the settings screen" });
    assert.equal((await driver.findElements(By.css('input[type="color"]'))).length, colorInputs);
    assert.equal((await alerts(driver)).length, 0, "no screen fell back to its error message");
  });
}
