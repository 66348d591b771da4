// The stopwatch in the real app: keys drive it, a run survives a reload and
// a crash, a reset is stored, compact mode and fullscreen change the window,
// and a shader backdrop draws through WebGL.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { describe, test } from "node:test";
import { launchApp, waitForPage } from "./lib/app.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { plantTimerRecord } from "./lib/record.mjs";
import { waitFor } from "./lib/wait.mjs";
import { screenshot, waitForFrame, windowContent, windowStates } from "./lib/x11.mjs";

const shotsDir = process.env.VELMO_SHOTS;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function saveShot(driver, name) {
  if (!shotsDir) return;
  await writeFile(join(shotsDir, `${name}.png`), await driver.takeScreenshot(), "base64");
}

const press = (driver, key) => driver.actions().sendKeys(key).perform();

/**
 * Space once the timer screen is up and listening; resolves, after the first
 * tick, with the wall-clock time just before the key was sent.
 */
async function startStopwatch(driver) {
  await waitFor(() => clockText(driver), { message: "the timer screen" });
  await sleep(300); // the key listener attaches just after the first paint
  const pressedAt = Date.now();
  await press(driver, " ");
  await waitFor(async () => (await clockText(driver)) === "00:01", { message: "the clock to start" });
  return pressedAt;
}

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);
const compactClockText = (driver) =>
  driver.executeScript(`return document.querySelector('[data-testid="compact-timer"] .font-mono')?.textContent`);
const lapRows = (driver) =>
  driver.executeScript(`return [...document.querySelectorAll('[aria-label="Laps"] li')].map((li) => li.textContent)`);
const storedRecord = (driver) =>
  driver.executeScript(`return JSON.parse(localStorage.getItem("velmo.timer"))`);
const seconds = (clock) => clock.split(":").reduce((total, part) => total * 60 + Number(part), 0);

describe("the timer screen", () => {
  const app = launchAppForSuite();

  test("Space starts the clock, L adds lap rows, Space pauses", async () => {
    const { driver } = app;
    assert.deepEqual(await windowContent(app).then((c) => [c.width, c.height]), [1280, 720]);
    assert.equal(await clockText(driver), "00:00");

    await startStopwatch(driver);
    await waitFor(async () => (await clockText(driver)) === "00:02", { message: "the clock to reach 00:02" });
    await press(driver, "l");
    await sleep(1100);
    await press(driver, "L");
    await waitFor(async () => (await lapRows(driver)).length === 2, { message: "two lap rows" });
    const [newest, oldest] = await lapRows(driver);
    assert.match(newest, /^Lap 2\+00:01\d{2}:\d{2}$/);
    assert.match(oldest, /^Lap 1\+(00:0\d)\1$/);

    await press(driver, " ");
    const paused = await clockText(driver);
    await sleep(1500);
    assert.equal(await clockText(driver), paused);
    await saveShot(driver, "timer-paused-with-laps");
  });

  test("the rolling clock casts a soft shadow below each of its characters, at any window size", async () => {
    const { driver } = app;
    // Each character's shadow is drawn on a canvas of its own, centred on
    // the character's box; read back, each holds only the shadow's faint
    // black, weighted below its middle.
    const readShadows = () =>
      driver.executeScript(`
        const layer = document.querySelector('[role="timer"] canvas').parentElement;
        const boxes = [...layer.parentElement.children].filter((child) => child !== layer);
        return [...layer.children].map((canvas, index) => {
          const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
          let total = 0, strongest = 0, rows = 0;
          for (let i = 3; i < pixels.length; i += 4) {
            total += pixels[i];
            strongest = Math.max(strongest, pixels[i]);
            rows += pixels[i] * Math.floor(i / 4 / canvas.width);
          }
          const box = boxes[index];
          const offCentre = canvas.offsetLeft + canvas.offsetWidth / 2 - (box.offsetLeft + box.offsetWidth / 2);
          return { total, strongest, centre: total && rows / total / canvas.height, offCentre };
        });`);
    const expectShadows = async () => {
      const shadows = await readShadows();
      assert.equal(shadows.length, (await clockText(driver)).length);
      for (const { total, strongest, centre, offCentre } of shadows) {
        assert.ok(total > 0 && strongest <= Math.ceil(0.15 * 255), `shadow alpha ${strongest}, sum ${total}`);
        assert.ok(centre > 0.5, `shadow centred at ${centre} of the canvas height`);
        assert.ok(Math.abs(offCentre) <= 1, `shadow ${offCentre} px off its character`);
      }
      return shadows;
    };
    const wide = await expectShadows();
    // The clock's size follows the window's width.
    await driver.manage().window().setRect({ width: 800, height: 600 });
    try {
      await waitFor(async () => (await readShadows())[0].total < wide[0].total, { message: "the shadows cast again" });
      await expectShadows();
    } finally {
      await driver.manage().window().setRect({ width: 1280, height: 720 });
    }
  });

  test("R of a run under a minute stores nothing and clears the screen", async () => {
    const { driver } = app;
    await press(driver, "r");
    await waitFor(async () => (await clockText(driver)) === "00:00", { message: "the clock to reset" });
    assert.deepEqual(await lapRows(driver), []);
    assert.equal((await callBridge(driver, "GetSummary")).sessions, 0);
    assert.equal(await storedRecord(driver), null);
  });
});

describe("an unfinished run", () => {
  test("comes back paused at start-up, and R stores it as a session", async () => {
    // The record is put in place and the app closed before the page can see it.
    const first = await launchApp();
    await plantTimerRecord(first.driver, { accumulatedMs: 90000 });
    await first.quit();

    const app = await launchApp({ home: first.home });
    try {
      const { driver } = app;
      await waitFor(async () => (await clockText(driver)) === "01:30", { message: "01:30 restored" });
      await sleep(1200);
      assert.equal(await clockText(driver), "01:30", "a restored run is paused");

      await press(driver, "r");
      await waitFor(async () => (await callBridge(driver, "GetSummary")).sessions === 1, { message: "the session" });
      assert.equal((await callBridge(driver, "GetSummary")).totalSec, 90);
      assert.equal(await clockText(driver), "00:00");
    } finally {
      await app.quit();
    }
  });

  test("a reload while running brings the run back paused at the time of the reload", async () => {
    const app = await launchApp();
    try {
      const { driver } = app;
      await startStopwatch(driver);
      await waitFor(async () => (await clockText(driver)) === "00:03", { message: "three seconds of running" });
      await driver.navigate().refresh();
      await waitForPage(driver);
      const shown = await waitFor(() => clockText(driver), { message: "the timer screen" });
      assert.ok(["00:03", "00:04"].includes(shown), `shown ${shown}`);
      await sleep(1200);
      assert.equal(await clockText(driver), shown, "the restored run waits for the user");
    } finally {
      await app.quit();
    }
  });

  test("survives a killed process, paused at its last autosave or later", async () => {
    const first = await launchApp();
    let elapsedAtKill;
    try {
      const startedAt = await startStopwatch(first.driver);
      await waitFor(async () => seconds(await clockText(first.driver)) >= 5, { message: "five seconds of running" });
      await sleep(700);
      // The key reached the page a little after startedAt: an upper bound.
      elapsedAtKill = Date.now() - startedAt;
      await first.kill();
    } finally {
      await first.quit();
    }

    const second = await launchApp({ home: first.home });
    try {
      const { driver } = second;
      const restored = await waitFor(() => storedRecord(driver));
      // At worst the autosave from up to 2 s before; often later: the web
      // process outlives the killed app briefly and the page writes its record
      // on pagehide as it is torn down.
      assert.ok(
        restored.accumulatedMs <= elapsedAtKill + 1000 && restored.accumulatedMs >= elapsedAtKill - 2000 - 250,
        `restored ${restored.accumulatedMs} ms, killed at about ${elapsedAtKill} ms`,
      );
      const shown = `00:0${Math.floor(restored.accumulatedMs / 1000)}`;
      await waitFor(async () => (await clockText(driver)) === shown, { message: `the clock at ${shown}` });
      await sleep(1200);
      assert.equal(await clockText(driver), shown, "the restored run waits for the user");
    } finally {
      await second.quit();
    }
  });
});

describe("compact mode", () => {
  const app = launchAppForSuite();

  test("M gives the small always-on-top window with the compact timer, which Space still drives", async () => {
    const { driver } = app;
    await waitFor(() => clockText(driver), { message: "the timer screen" });
    await sleep(300);
    await press(driver, "m");
    await waitForFrame(app, (frame) => frame.width === 300 && frame.height === 130, "a 300 by 130 window");
    assert.ok((await windowStates(app)).includes("_NET_WM_STATE_ABOVE"));
    assert.equal(await clockText(driver), null, "the timer screen is gone");
    assert.equal(await compactClockText(driver), "00:00");

    await sleep(300);
    await press(driver, " ");
    await waitFor(async () => (await compactClockText(driver)) === "00:02", { message: "the compact clock to run" });
    await saveShot(driver, "compact-running");
    if (shotsDir) await screenshot(join(shotsDir, "compact-screen.png"));
  });

  test("M again brings back the full layout in the former window, the run still going", async () => {
    const { driver } = app;
    await press(driver, "M");
    await waitFor(async () => {
      const content = await windowContent(app);
      return content.width === 1280 && content.height === 720;
    }, { message: "the former window size" });
    assert.ok(!(await windowStates(app)).includes("_NET_WM_STATE_ABOVE"));
    await waitFor(async () => seconds((await clockText(driver)) ?? "0") >= 3, { message: "the running clock" });
  });
});

describe("fullscreen", () => {
  test("F shows the whole page fullscreen and F again leaves it", async () => {
    const app = await launchApp();
    try {
      const { driver } = app;
      await waitFor(() => clockText(driver), { message: "the timer screen" });
      await sleep(300);
      await press(driver, "f");
      await waitFor(() => driver.executeScript("return document.fullscreenElement === document.documentElement"), {
        message: "the page to be fullscreen",
      });
      await waitFor(async () => (await windowStates(app)).includes("_NET_WM_STATE_FULLSCREEN"), { message: "a fullscreen window" });
      await press(driver, "f");
      await waitFor(async () => !(await windowStates(app)).includes("_NET_WM_STATE_FULLSCREEN"), { message: "fullscreen to end" });
      assert.equal(await driver.executeScript("return document.fullscreenElement"), null);
    } finally {
      await app.quit();
    }
  });
});

describe("a shader background", () => {
  test("draws through WebGL behind the timer", async () => {
    const app = await launchApp();
    try {
      const { driver } = app;
      await callBridge(driver, "SetSetting", "background", JSON.stringify({ kind: "shader", value: "mesh" }));
      await driver.navigate().refresh();
      await waitForPage(driver);
      const hasContext = await waitFor(
        () =>
          driver.executeScript(`
            const canvas = document.querySelector("[data-paper-shader] canvas");
            return !!canvas && !!(canvas.getContext("webgl2") || canvas.getContext("webgl"));`),
        { message: "a WebGL canvas" },
      );
      assert.ok(hasContext);
      await sleep(1000);
      const shot = join(process.env.TMPDIR ?? "/tmp", "shader.png");
      await writeFile(shot, await driver.takeScreenshot(), "base64");
      // A band between the clock and the buttons: a gradient varies, the
      // plain page background (no WebGL) would not.
      const { stdout } = await promisify(execFile)("convert", [
        shot, "-crop", "1200x200+40+320", "+repage", "-format", "%[fx:standard_deviation]", "info:",
      ]);
      await saveShot(driver, "timer-shader-mesh");
      assert.ok(Number(stdout) > 0.02, `colour spread ${stdout}`);
    } finally {
      await app.quit();
    }
  });
});
