// The page in the user's language, in the real app: German on every screen,
// chosen in Settings or taken from LANG, with dates written the German way;
// a switch back to English that applies at once and after a restart; and a pseudo-language 40 % longer than English
// whose texts fit their boxes on every screen, in the compact strip and in a
// dialog. With VELMO_SHOTS set, German and Japanese screens are saved there.
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, test } from "node:test";
import { By } from "selenium-webdriver";
import { waitForPage } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";
import { screenshot } from "./lib/x11.mjs";

const start = launchAppsPerTest();
const shotsDir = process.env.VELMO_SHOTS;
// Only LANG names the language: whatever the caller's environment had goes.
const GERMAN = { LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "", LANG: "de_DE.UTF-8" };

// A session ten days back at 09:30 local time: away from today and yesterday,
// so the history writes its day out in full.
const sessionDay = new Date();
sessionDay.setDate(sessionDay.getDate() - 10);
sessionDay.setHours(9, 30, 0, 0);
const sessionStart = Math.floor(sessionDay.getTime() / 1000);
const SESSION = { id: 0, startedAt: sessionStart, endedAt: sessionStart + 7800, durationSec: 7800, plannedSec: 0, label: "Bericht", completed: false };

const SCREENS = ["/", "/stats", "/history", "/settings"];

/** Velmo started with its setting `language` stored, and a session to show. */
async function startWithLanguage(language, env = {}) {
  const first = await start({ env });
  await callBridge(first.driver, "SaveSession", SESSION);
  await callBridge(first.driver, "SetSetting", "language", JSON.stringify(language));
  await first.quit();
  return start({ home: first.home, env });
}

const pageText = (driver) => driver.executeScript("return document.body.innerText");

/** Goes to a screen through the navigation pill and waits until its texts are there. */
async function openScreen(driver, path, expected) {
  await driver.findElement(By.css(`nav a[href="${path}"]`)).click();
  await waitFor(async () => (await pageText(driver)).includes(expected), { message: `"${expected}" on ${path}` });
}

// The screen as X shows it: WebKit's own screenshot of a long statistics
// screen did not come back.
async function saveShot(name) {
  if (!shotsDir) return;
  // Under Xvfb the view repaints lazily; give it a moment to show the last change.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await screenshot(join(shotsDir, `${name}.png`));
}

/** The range report at the foot of the statistics, its own dates chosen so both date fields show. */
async function saveReportShot(driver, name, datesChoice) {
  if (!shotsDir) return;
  const choice = await driver.findElement(By.xpath(`//button[text()="${datesChoice}"]`));
  await choice.click();
  await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", choice);
  await saveShot(name);
}

async function chooseLanguage(driver, name) {
  await driver.findElement(By.xpath(`//select[option[@value="system"]]/option[text()="${name}"]`)).click();
}

describe("German", () => {
  const germanDate = (options) => new Intl.DateTimeFormat("de-DE", options).format(sessionDay);

  /** Every screen in German, with a date on the statistics and the history written the German way. */
  async function expectGermanScreens(driver, shots) {
    assert.equal(await driver.executeScript("return document.documentElement.lang"), "de");
    await waitFor(async () => (await pageText(driver)).includes("Space Start/Pause · R zurücksetzen"), { message: "the German key hints" });
    await driver.findElement(By.css('button[title="Runde (L)"]'));
    // 24 hours above the clock, as Germany writes the time of day.
    assert.match(await driver.findElement(By.css(".top-6")).getText(), /^\d{1,2}:\d{2}$/);
    if (shots) await saveShot("de-timer");

    await openScreen(driver, "/stats", "Aktuelle Serie");
    const dayTitle = `${germanDate({ dateStyle: "medium" })}: 2 Std. 10 Min.`;
    const titled = () =>
      driver.executeScript(
        `return [...document.querySelectorAll("[title]")].some((el) => el.title.replace(/\\s/gu, " ") === arguments[0])`,
        dayTitle,
      );
    await waitFor(titled, { message: `the heat-map day "${dayTitle}"` });
    await waitFor(async () => (await pageText(driver)).includes("Tagesdurchschnitt"), { message: "the German report" });
    if (shots) await saveShot("de-stats");
    if (shots) await saveReportShot(driver, "de-report", "Eigener Zeitraum");

    await openScreen(driver, "/history", "Verlauf");
    const day = germanDate({ weekday: "long", day: "numeric", month: "long", year: "numeric" });
    await waitFor(async () => (await pageText(driver)).includes(day), { message: `the history day "${day}"` });
    assert.match(await pageText(driver), /2\sStd\.\s10\sMin\./);
    if (shots) await saveShot("de-history");

    await openScreen(driver, "/settings", "Einstellungen");
    assert.match(await pageText(driver), /Wochen beginnen am Montag/);
    if (shots) await saveShot("de-settings");
  }

  test("chosen in Settings: every screen, and English applies at once and after a restart", { timeout: 120_000 }, async () => {
    const app = await startWithLanguage("de", GERMAN);
    await expectGermanScreens(app.driver, true);

    await chooseLanguage(app.driver, "English");
    await waitFor(async () => (await pageText(app.driver)).includes("Digit animation"), { message: "English at once" });
    assert.equal(await app.driver.executeScript("return document.documentElement.lang"), "en");
    await app.quit();

    const again = await start({ home: app.home, env: GERMAN });
    await waitFor(async () => (await pageText(again.driver)).includes("Space play/pause · R reset"), { message: "English after a restart" });
  });

  test("the system's language under LANG=de_DE.UTF-8: every screen", { timeout: 120_000 }, async () => {
    const { driver } = await startWithLanguage("system", GERMAN);
    await expectGermanScreens(driver, false);
  });
});

describe("Japanese", () => {
  test("every screen, for the eye", { skip: !shotsDir && "no VELMO_SHOTS folder to save to", timeout: 90_000 }, async () => {
    const { driver } = await startWithLanguage("ja");
    await waitFor(async () => (await pageText(driver)).includes("リセット"), { message: "Japanese on the timer screen" });
    await saveShot("ja-timer");
    for (const [path, text] of [
      ["/stats", "現在の連続日数"],
      ["/history", "履歴"],
      ["/settings", "設定"],
    ]) {
      await openScreen(driver, path, text);
      await saveShot(`ja${path.replace("/", "-")}`);
      if (path === "/stats") await saveReportShot(driver, "ja-report", "日付を指定");
    }
  });
});

// Every box holding text, and whether the text is wider than the box. A box
// is the nearest element around a text that is not inline; skipped: what is
// not drawn, what is only for screen readers, chart text inside SVG, boxes
// that scroll or cut with an ellipsis on purpose (labels and paths the user
// typed), and selects, whose options open in a list of their own.
const OVERFLOWING_TEXT = `
  const found = [];
  const seen = new Set();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    let box = node.parentElement;
    while (box && ["inline", "contents"].includes(getComputedStyle(box).display)) box = box.parentElement;
    if (!box || seen.has(box)) continue;
    seen.add(box);
    const style = getComputedStyle(box);
    if (box.getClientRects().length === 0 || style.visibility === "hidden") continue;
    if (box.closest(".sr-only, svg, select")) continue;
    if (style.textOverflow === "ellipsis" || ["auto", "scroll"].includes(style.overflowX)) continue;
    if (box.scrollWidth > box.clientWidth) {
      found.push({ text: box.textContent.slice(0, 80), scrollWidth: box.scrollWidth, clientWidth: box.clientWidth });
    }
  }
  return found;`;

async function assertTextsFit(driver, where) {
  const overflowing = await driver.executeScript(OVERFLOWING_TEXT);
  assert.deepEqual(overflowing, [], `texts wider than their boxes on ${where}`);
}

describe("a pseudo-language 40 % longer than English", () => {
  test("fits every text in its box on every screen, in a dialog and in the compact strip", { timeout: 120_000 }, async () => {
    const { driver } = await startWithLanguage("en");
    await driver.executeScript(`localStorage.setItem("velmo.testLanguage", "pseudo")`);
    await driver.navigate().refresh();
    await waitForPage(driver);
    // "Lap (L)" with every word grown by 40 %.
    await waitFor(() => driver.findElement(By.css('button[title="LapLa (L)"]')), { message: "the pseudo-language" });

    for (const path of SCREENS) {
      await driver.findElement(By.css(`nav a[href="${path}"]`)).click();
      await waitFor(async () => (await driver.getCurrentUrl()).endsWith(path), { message: path });
      // Its texts and the answers it asked for.
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await assertTextsFit(driver, path);
      await saveShot(`pseudo${path === "/" ? "-timer" : path.replace("/", "-")}`);
    }

    await driver.findElement(By.css(`nav a[href="/history"]`)).click();
    const edit = await waitFor(() => driver.findElement(By.css('[data-testid="history-row"] button')), { message: "a history row" });
    await edit.click();
    await waitFor(() => driver.findElement(By.css('[role="dialog"]')), { message: "the edit dialog" });
    await assertTextsFit(driver, "the edit dialog");
    await saveShot("pseudo-dialog");
    await driver.actions().sendKeys("\uE00C").perform(); // Escape

    await driver.findElement(By.css(`nav a[href="/"]`)).click();
    await waitFor(() => driver.findElement(By.css('[role="timer"]')), { message: "the timer screen" });
    await driver.actions().sendKeys("m").perform();
    await waitFor(() => driver.findElement(By.css('[data-testid="compact-timer"]')), { message: "the compact strip" });
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await assertTextsFit(driver, "the compact strip");
    await saveShot("pseudo-compact");
  });
});
