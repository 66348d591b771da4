// A screen that throws while drawing leaves the rest of the window working and
// offers a reload, which brings the screen back.
import assert from "node:assert/strict";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { waitForPage } from "./lib/app.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";

const app = launchAppForSuite();

test("a throwing timer screen shows Reload, the other screens still open, and Reload restores it", { timeout: 90_000 }, async () => {
  const { driver } = app;
  await waitFor(() => driver.findElement(By.css('[role="timer"]')), { message: "the timer screen" });
  // The time of day above the clock redraws when the minute changes, checked
  // again when the window gets the focus: move the clock on a minute, make
  // its text throw, and focus the window.
  await driver.executeScript(`
    const realNow = Date.now;
    Date.now = () => realNow() + 60_000;
    Object.defineProperty(Intl.DateTimeFormat.prototype, "format", { get() { throw new Error("test fault"); } });
    window.dispatchEvent(new Event("focus"));`);

  const alert = await waitFor(() => driver.findElement(By.css('[role="alert"]')), { message: "the error message" });
  assert.match(await alert.getText(), /went wrong/);
  assert.equal((await driver.findElements(By.css('[role="timer"]'))).length, 0);

  await driver.findElement(By.css('a[title="Settings"]')).click();
  await waitFor(() => driver.findElement(By.xpath('//h1[text()="Settings"]')), { message: "the settings screen" });
  await driver.findElement(By.css('a[title="Timer"]')).click();

  const reload = await waitFor(() => driver.findElement(By.xpath('//button[text()="Reload"]')), { message: "Reload" });
  await reload.click();
  await waitForPage(driver);
  await waitFor(() => driver.findElement(By.css('[role="timer"]')), { message: "the timer screen after the reload" });
  assert.equal((await driver.findElements(By.css('[role="alert"]'))).length, 0);
});
