// The time a run records is the time the user focused: a jump of the wall
// clock is not focus, a run whose save failed is stored later exactly once,
// and a held key does one thing.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, rm } from "node:fs/promises";
import { join } from "node:path";
import { describe, test } from "node:test";
import { promisify } from "node:util";
import { launchApp } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { plantTimerRecord } from "./lib/record.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";
import { waitForFrame, windowFrame, windowId } from "./lib/x11.mjs";

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);
const pageText = (driver) => driver.executeScript("return document.body.innerText");
const lapCount = (driver) => driver.executeScript(`return document.querySelectorAll('[aria-label="Laps"] li').length`);
const seconds = (clock) => clock.split(":").reduce((total, part) => total * 60 + Number(part), 0);

async function startStopwatch(driver) {
  await waitFor(() => clockText(driver), { message: "the timer screen" });
  await sleep(300); // the key listener attaches just after the first paint
  await driver.actions().sendKeys(" ").perform();
  await waitFor(async () => (await clockText(driver)) === "00:01", { message: "the clock to start" });
}

describe("the running stopwatch", () => {
  const app = launchAppForSuite();

  test("a wall clock moved two hours forward is announced and not counted", async () => {
    const { driver } = app;
    await startStopwatch(driver);
    await driver.executeScript(`const real = Date.now; Date.now = () => real() + 2 * 3600 * 1000;`);
    await waitFor(async () => /Away for 2\shr/.test(await pageText(driver)), {
      message: "the time-away toast",
    });
    assert.match(await pageText(driver), /Add it/);
    const clock = await clockText(driver);
    assert.ok(seconds(clock) < 10, `the clock shows ${clock}`);
    await driver.actions().sendKeys(" ").perform(); // pause
  });

  test("a held L adds one lap, a held M switches the layout once", async () => {
    const { driver } = app;
    await driver.actions().sendKeys(" ").perform(); // running again
    await run("xdotool", ["windowactivate", "--sync", await windowId(app)]);
    const laps = await lapCount(driver);
    await driver.executeScript(
      `window.e2eRepeats = 0; addEventListener("keydown", (e) => { if (e.repeat) window.e2eRepeats++; });`,
    );
    await run("xdotool", ["keydown", "l"]);
    await sleep(1500);
    await run("xdotool", ["keyup", "l"]);
    assert.ok((await driver.executeScript("return window.e2eRepeats")) > 5, "the keyboard repeated the held key");
    assert.equal(await lapCount(driver), laps + 1);

    await run("xdotool", ["keydown", "m"]);
    await sleep(1500);
    await run("xdotool", ["keyup", "m"]);
    await waitForFrame(app, (frame) => frame.width === 300, "the compact window");
    await sleep(500);
    assert.equal((await windowFrame(app)).width, 300, "still compact after the key was released");
    await run("xdotool", ["key", "m"]);
    await waitForFrame(app, (frame) => frame.width > 300, "the full window again");
  });
});

test("a run whose save failed at reset is stored after a restart, exactly once", async () => {
  // An unfinished 90 s run, put in place before the page can see it.
  const first = await launchApp();
  await plantTimerRecord(first.driver, { accumulatedMs: 90000, sessionStartUnix: 1700000000 });
  await first.quit();
  // A folder where the database file should be: the store cannot open.
  const database = join(first.home, ".config", "Velmo", "velmo.db");
  await rm(database, { force: true });
  await mkdir(database);

  const broken = await launchApp({ home: first.home });
  try {
    const { driver } = broken;
    await waitFor(async () => (await clockText(driver)) === "01:30", { message: "the restored run" });
    await sleep(300);
    await driver.actions().sendKeys("r").perform();
    await waitFor(async () => (await pageText(driver)).includes("Couldn't save the session"), {
      message: "the failed-save toast",
    });
    assert.equal(await clockText(driver), "00:00");
  } finally {
    await broken.quit();
  }

  await rm(database, { recursive: true });
  for (let start = 0; start < 2; start++) {
    const working = await launchApp({ home: first.home });
    try {
      const summary = await waitFor(async () => {
        const answer = await callBridge(working.driver, "GetSummary");
        return answer.sessions > 0 && answer;
      });
      assert.equal(summary.sessions, 1);
      assert.equal(summary.totalSec, 90);
      assert.equal(await working.driver.executeScript(`return localStorage.getItem("velmo.outbox")`), null);
    } finally {
      await working.quit();
    }
  }
});
