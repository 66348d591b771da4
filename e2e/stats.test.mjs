// The statistics screen against the real store: sessions saved through the
// bridge show up in the figure cards, the 30-day chart and the heat map.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { waitFor } from "./lib/wait.mjs";

// The app speaks American English here: its heat map names a day as "Jun 14, 2025".
const ENGLISH = { LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "", LANG: "en_US.UTF-8" };
const dayName = (d) => new Intl.DateTimeFormat("en-US", { dateStyle: "medium" }).format(d);
// The heat map's cells by their titles, with plain spaces: a number and its
// unit are joined by a no-break space.
const HEAT_CELLS = `[...document.querySelectorAll('[aria-hidden="true"] > [title]')]
  .map((el) => ({ el, title: el.title.replace(/\\s/gu, " ") }))`;
const heatTitles = (driver) => driver.executeScript(`return ${HEAT_CELLS}.map((cell) => cell.title);`);
const heatCell = (driver, title) =>
  driver.executeScript(`return ${HEAT_CELLS}.find((cell) => cell.title === arguments[0])?.el ?? null;`, title);
const shotsDir = process.env.VELMO_SHOTS;

async function saveShot(driver, name) {
  if (!shotsDir) return;
  // Under Xvfb the view repaints lazily; give it a moment to show the last change.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await writeFile(join(shotsDir, `${name}.png`), await driver.takeScreenshot(), "base64");
}

function session(startedAt, durationSec) {
  return {
    id: 0,
    startedAt,
    endedAt: startedAt + durationSec,
    durationSec,
    plannedSec: 0,
    label: "",
    completed: true,
  };
}

const figure = (driver, title) =>
  driver.executeScript(
    `const title = [...document.querySelectorAll('[data-slot="card-title"]')]
       .find((el) => el.textContent === arguments[0]);
     return title?.closest('[data-slot="card"]').querySelector('[data-slot="card-content"]').textContent.replace(/\\s/gu, " ");`,
    title,
  );

let app;
const now = new Date();
const threeDaysAgo = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 3, 12);

before(async () => {
  app = await launchApp({ env: ENGLISH });
  const nowSec = Math.floor(now.getTime() / 1000);
  // Two runs that started a minute or two ago (today) and a long one three days back.
  await callBridge(app.driver, "SaveSession", session(nowSec - 120, 1800));
  await callBridge(app.driver, "SaveSession", session(nowSec - 60, 1500));
  await callBridge(app.driver, "SaveSession", session(Math.floor(threeDaysAgo.getTime() / 1000), 7200));
  await app.driver.findElement(By.css('a[title="Stats"]')).click();
});

after(() => app?.quit());

test("the figure cards show the saved sessions", async () => {
  const { driver } = app;
  await waitFor(async () => (await figure(driver, "Today")) === "55 min", { message: "today's total" });
  assert.equal(await figure(driver, "All time"), "2 hr 55 min");
  assert.equal(await figure(driver, "Sessions"), "3");
  assert.equal(await figure(driver, "Current streak"), "1 day");
  assert.ok(["55 min", "2 hr 55 min"].includes(await figure(driver, "This week")));
});

test("the heat map colours the days with sessions and ends today", async () => {
  const { driver } = app;
  const today = await waitFor(() => heatCell(driver, `${dayName(now)}: 55 min`), { message: "today's cell" });
  assert.match(await today.getAttribute("class"), /bg-emerald-700/);
  const earlier = await heatCell(driver, `${dayName(threeDaysAgo)}: 2 hr`);
  assert.match(await earlier.getAttribute("class"), /bg-emerald-400/);
  const cells = await heatTitles(driver);
  assert.equal(cells.length, 365 + now.getDay());
  assert.equal(cells.at(-1), `${dayName(now)}: 55 min`);
  // The row starts scrolled to the oldest week.
  const scrollLeft = await driver.executeScript(
    `return document.querySelector('[title^="${dayName(now)}"]').closest(".overflow-x-auto").scrollLeft;`,
  );
  assert.equal(scrollLeft, 0);
});

test("the chart plots the last 30 days with unpadded labels", async () => {
  const { driver } = app;
  const oldest = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 29);
  const ticks = await waitFor(async () => {
    const texts = await driver.executeScript(
      `return [...document.querySelectorAll(".recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value")].map((t) => t.textContent);`,
    );
    return texts.length > 0 && texts;
  }, { message: "the chart's axis" });
  assert.equal(ticks[0], `${oldest.getMonth() + 1}/${oldest.getDate()}`);
  assert.equal(ticks.length, 6);
  const yTicks = await driver.executeScript(
    `return [...document.querySelectorAll(".recharts-yAxis-tick-labels .recharts-cartesian-axis-tick-value")].map((t) => Number(t.textContent));`,
  );
  assert.ok(Math.max(...yTicks) >= 120, `y axis reaches the 120-minute day: ${yTicks}`);
  const line = await driver.findElement(By.css(".recharts-line-curve"));
  assert.equal(await line.getAttribute("stroke"), "#34d399");
  await saveShot(driver, "stats-1280x720");
  await driver.executeScript("window.scrollTo(0, document.body.scrollHeight)");
  await saveShot(driver, "stats-1280x720-bottom");
});

test("below a width of 40rem the totals take two columns", async () => {
  const { driver } = app;
  await driver.executeScript("window.scrollTo(0, 0)");
  await driver.manage().window().setRect({ width: 560, height: 720 });
  const columns = () =>
    driver.executeScript(
      `return getComputedStyle(document.querySelector(".grid")).gridTemplateColumns.split(" ").length;`,
    );
  await waitFor(async () => (await columns()) === 2, { message: "two columns" });
  await saveShot(driver, "stats-560x720");
});

test("the cards wear their shadow and blur once still, and neither while the screen moves", async () => {
  const { driver } = app;
  const CARD_LOOK = `
    const style = getComputedStyle(document.querySelector('[data-slot="card"]'));
    return { shadow: style.boxShadow !== "none", blur: style.webkitBackdropFilter !== "none" };`;
  await waitFor(() => driver.executeScript(`return !document.querySelector("[data-screen-moving]");`), {
    message: "the statistics screen at rest",
  });
  assert.deepEqual(await driver.executeScript(CARD_LOOK), { shadow: true, blur: true });
  // 50 ms into the leaving screen's 250 ms exit.
  const leaving = await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    document.querySelector('a[title="Timer"]').click();
    setTimeout(() => done((() => { ${CARD_LOOK} })()), 50);`);
  assert.deepEqual(leaving, { shadow: false, blur: false });
});
