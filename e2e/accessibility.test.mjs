// Keyboard focus shows a clear ring on every control, and the desktop's
// "reduce animations" choice (GTK's gtk-enable-animations, which the engine
// reports as prefers-reduced-motion) stills the clock and the screen changes.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { launchApp } from "./lib/app.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";

const shotsDir = process.env.VELMO_SHOTS;

async function saveShot(driver, name) {
  if (!shotsDir) return;
  await writeFile(join(shotsDir, `${name}.png`), await driver.takeScreenshot(), "base64");
}

const openScreen = async (driver, title) => {
  await driver.findElement(By.css(`a[title="${title}"]`)).click();
  await waitFor(() => driver.findElement(By.xpath(`//h1[text()="${title}"]`)), { message: `the ${title} screen` });
};

// The focused element and its outline as the engine draws it; `again` once
// this round (arguments[0]) has met the element before: the focus went round.
const FOCUSED = `
  const el = document.activeElement;
  const again = el.velmoTestRound === arguments[0];
  const style = getComputedStyle(el);
  return {
    again,
    settled: el.getAnimations().length === 0,
    control: el.getAttribute("role") ?? el.getAttribute("type") ?? el.tagName.toLowerCase(),
    name:
      el.getAttribute("aria-label") ??
      document.getElementById(el.getAttribute("aria-labelledby"))?.textContent.trim() ??
      el.getAttribute("title") ??
      el.querySelector("img")?.alt ??
      el.textContent.trim(),
    focusVisible: el.matches(":focus-visible"),
    outline: [style.outlineStyle, style.outlineWidth, style.outlineColor],
  };`;

/** The alpha of a computed colour; 1 when it names none. */
function alpha(color) {
  if (color === "transparent") return 0;
  const match = /\/\s*([\d.]+)\s*\)$/.exec(color) ?? /^rgba\(.*,\s*([\d.]+)\)$/.exec(color);
  return match ? Number(match[1]) : 1;
}

let rounds = 0;
/** Presses Tab until the focus comes round again (at most `limit` times); the controls it met. */
async function tabThrough(driver, limit) {
  const round = ++rounds;
  const met = [];
  for (let i = 0; i < limit; i++) {
    await driver.actions().sendKeys(Key.TAB).perform();
    // The ring may fade in with the control's own transition: read it once it has.
    const focused = await waitFor(
      async () => {
        const read = await driver.executeScript(FOCUSED, round);
        return read.settled || read.again ? read : null;
      },
      { timeout: 3000, message: "the focus ring to settle" },
    );
    await driver.executeScript("document.activeElement.velmoTestRound = arguments[0]", round);
    if (focused.again) break;
    met.push(focused);
  }
  return met;
}

function assertRings(focusedList, expectedNames) {
  const names = focusedList.map((f) => f.name);
  for (const name of expectedNames) assert.ok(names.includes(name), `${name} takes focus (saw ${names.join(", ")})`);
  for (const { control, name, focusVisible, outline } of focusedList) {
    const [style, width, color] = outline;
    const what = `${control} "${name}" (${outline.join(" ")})`;
    assert.ok(focusVisible, `${what} matches :focus-visible`);
    assert.ok(style !== "none" && parseFloat(width) >= 2 && alpha(color) >= 0.9, `${what} shows a clear ring`);
  }
}

describe("keyboard focus", () => {
  const app = launchAppForSuite();

  test("the navigation links and the round control buttons show a ring", { timeout: 120_000 }, async () => {
    const { driver } = app;
    await waitFor(() => driver.findElement(By.css('[role="timer"]')), { message: "the timer screen" });
    const focused = await tabThrough(driver, 20);
    assertRings(focused, ["Timer", "Stats", "Settings", "Start", "Mini timer (M)"]);
    await driver.executeScript(`[...document.querySelectorAll("button")].find((b) => b.title === "Mini timer (M)")?.focus()`);
    await saveShot(driver, "focus-timer");
  });

  test("the tiles, the buttons, the sliders and the switch show a ring", { timeout: 240_000 }, async () => {
    const { driver } = app;
    await openScreen(driver, "Settings");
    await driver.findElement(By.xpath('//button[.//div[text()="Swirl"]]')).click();
    // Start from the top: the first navigation link, whose own ring the test above saw.
    await driver.executeScript(`document.querySelector("nav a").focus()`);
    const focused = await tabThrough(driver, 60);
    // (The engine leaves colour inputs out of the Tab order.)
    assertRings(focused, ["Import image", "Fog Forest", "Neuro Noise", "Speed", "Scale", "Reset to defaults", "Digit animation"]);
    await driver.executeScript(`document.querySelector('[role="slider"]')?.focus()`);
    await saveShot(driver, "focus-settings");
  });
});

describe("reduced motion", () => {
  let apps = [];
  afterEach(async () => {
    await Promise.all(apps.map((a) => a.quit()));
    apps = [];
  });

  async function startWith({ reduceMotion }) {
    const home = await mkdtemp(join(tmpdir(), "velmo-home-"));
    const gtk = join(home, ".config", "gtk-3.0");
    await mkdir(gtk, { recursive: true });
    await writeFile(join(gtk, "settings.ini"), `[Settings]\ngtk-enable-animations=${!reduceMotion}\n`);
    const app = await launchApp({ home });
    apps.push(app);
    return app.driver;
  }

  // How opaque the Stats heading is at the moment it enters the page: a
  // screen that fades in starts transparent.
  const WATCH_STATS_ENTRY = `
    window.velmoTestEntry = null;
    new MutationObserver((_, observer) => {
      const heading = [...document.querySelectorAll("h1")].find((h) => h.textContent === "Stats");
      if (!heading) return;
      let opacity = 1;
      for (let el = heading; el; el = el.parentElement) opacity *= Number(getComputedStyle(el).opacity);
      window.velmoTestEntry = opacity;
      observer.disconnect();
    }).observe(document.body, { childList: true, subtree: true });`;

  for (const reduceMotion of [true, false]) {
    test(`${reduceMotion ? "reduced" : "full"} motion: ${reduceMotion ? "plain" : "rolling"} digits, screens ${reduceMotion ? "at once" : "fading in"}`, { timeout: 90_000 }, async () => {
      const driver = await startWith({ reduceMotion });
      assert.equal(await driver.executeScript("return matchMedia('(prefers-reduced-motion: reduce)').matches"), reduceMotion);
      const clock = await waitFor(() => driver.findElement(By.css('[role="timer"]')), { message: "the timer screen" });
      const layers = await clock.findElements(By.css('[data-slot="digit-layer"]'));
      assert.equal(layers.length > 0, !reduceMotion);
      assert.equal(await clock.getText(), "00:00");

      await driver.executeScript(WATCH_STATS_ENTRY);
      await driver.findElement(By.css('a[title="Stats"]')).click();
      const { entry } = await waitFor(
        async () => {
          const opacity = await driver.executeScript("return window.velmoTestEntry");
          return opacity === null ? null : { entry: opacity };
        },
        { message: "the Stats screen to enter" },
      );
      if (reduceMotion) assert.equal(entry, 1);
      else assert.ok(entry < 1, `entered at opacity ${entry}`);

      // The stored switch is untouched: reduced motion only changes what is shown.
      await openScreen(driver, "Settings");
      assert.equal(await driver.findElement(By.css('[role="switch"]')).getAttribute("aria-checked"), "true");
    });
  }
});
