// The coach in the real app with a real notification server: dunst on a
// private session bus receives what Velmo sends through GNotification, and
// its buttons and clicks reach Velmo's actions. The test build's minutes last
// a second (VELMO_TEST_MINUTE_MS=1000), so plans, breaks and idle time take
// seconds; saved durations stay real seconds.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { Key } from "selenium-webdriver";
import { launchApp, waitForPage } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { notificationServer } from "./lib/dunst.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { waitFor } from "./lib/wait.mjs";
import { windowId } from "./lib/x11.mjs";

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);
const seconds = (clock) => clock.split(":").reduce((total, part) => total * 60 + Number(part), 0);
const press = (driver, key) => driver.actions().sendKeys(key).perform();
const pageText = (driver) => driver.executeScript("return document.body.innerText");
const activeWindow = async () => (await run("xdotool", ["getactivewindow"])).stdout.trim();

describe("the coach with a notification server", () => {
  const bus = sessionBus();
  const server = notificationServer(bus);
  let app;
  let driver;
  // A window of another program, to take the focus from Velmo's.
  let elsewhere;

  before(async () => {
    app = await launchApp({ env: { DBUS_SESSION_BUS_ADDRESS: bus.address, VELMO_TEST_MINUTE_MS: "1000" } });
    driver = app.driver;
  });
  after(async () => {
    elsewhere?.kill();
    await app?.quit();
  });

  // Settings as the settings screen stores them; the page reads them as it loads.
  async function reloadWith(settings) {
    for (const [key, value] of Object.entries(settings)) await callBridge(driver, "SetSetting", key, JSON.stringify(value));
    await driver.navigate().refresh();
    await waitForPage(driver);
    await waitFor(() => clockText(driver), { message: "the timer screen" });
    await sleep(300); // the key listener attaches just after the first paint
  }

  async function focusVelmo() {
    const window = await windowId(app);
    await run("xdotool", ["windowactivate", "--sync", window]);
    await waitFor(() => driver.executeScript("return document.hasFocus()"), { message: "Velmo in front" });
  }

  async function focusElsewhere() {
    elsewhere ??= spawn("xmessage", ["-geometry", "300x100+0+0", "elsewhere"], { stdio: "ignore" });
    const window = await waitFor(
      async () => (await run("xdotool", ["search", "--onlyvisible", "--class", "Xmessage"])).stdout.trim().split("\n")[0],
      { message: "the other window" },
    );
    await run("xdotool", ["windowactivate", "--sync", window]);
    await waitFor(async () => !(await driver.executeScript("return document.hasFocus()")), { message: "Velmo behind" });
  }

  const choosePlan = (value) =>
    driver.findElement({ css: `[aria-label="Planned length (P)"] option[value="${value}"]` }).click();

  async function typePlan(minutes) {
    await choosePlan("other");
    const typed = await waitFor(() => driver.findElement({ css: '[aria-label="Planned minutes"]' }), {
      message: "the planned minutes field",
    });
    await typed.sendKeys(String(minutes), Key.ENTER);
    await waitFor(
      () => driver.executeScript(`return document.querySelector('[aria-label="Planned length (P)"]')?.value === "typed"`),
      { message: "the typed plan" },
    );
    await driver.executeScript("document.activeElement?.blur()"); // the keys go to the stopwatch again
  }
  const titles = async () => (await server.arrived()).map((n) => n.summary);
  const newest = (count) => callBridge(driver, "ListSessions", Number.MIN_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, count);

  test("the daily goal crossed while running: one notification with the total, not two", async () => {
    // 50 s stored today against a one-minute goal: the run crosses it in its 10th second.
    const now = Math.floor(Date.now() / 1000);
    await callBridge(driver, "SaveSession", {
      id: 0, startedAt: now - 100, endedAt: now - 50, durationSec: 50, plannedSec: 0, label: "", completed: false,
    });
    await reloadWith({ dailyGoalMinutes: 1, suggestBreaks: false, idleMinutes: 0 });
    await press(driver, " ");
    await focusElsewhere();
    await waitFor(async () => (await titles()).includes("Daily goal reached"), { timeout: 20000, message: "the goal" });
    await sleep(3000); // the run goes on past the goal

    const arrived = (await server.arrived()).filter((n) => n.summary === "Daily goal reached");
    assert.equal(arrived.length, 1);
    assert.match(arrived[0].body, /^1\smin of focus today$/);
    await press(driver, "r");
  });

  test("a plan reached: \"… done\" with the clock still running; Take a break saves it as completed", async () => {
    await reloadWith({ dailyGoalMinutes: 0, suggestBreaks: true, idleMinutes: 0 });
    await typePlan(3);
    await press(driver, " ");
    await focusElsewhere();
    await waitFor(async () => (await server.onScreen()) > 0, { timeout: 10000, message: "the plan's notification" });
    const clock = seconds(await clockText(driver));
    assert.ok(clock >= 3, `reached at ${clock} s`);
    await waitFor(async () => seconds(await clockText(driver)) >= clock + 2, { message: "the clock to run on" });

    await server.pick("Take a break");
    await waitFor(async () => (await clockText(driver)) === "00:00", { message: "Take a break to end the run" });
    await waitFor(async () => (await activeWindow()) === (await windowId(app)), { message: "Velmo in front" });
    await driver.findElement({ css: '[role="status"][aria-label="Break"]' });
    await press(driver, Key.ESCAPE); // a break skipped ends without a word
    const [saved] = await newest(1);
    assert.equal(saved.plannedSec, 3);
    assert.equal(saved.completed, true);
    assert.ok(saved.durationSec >= clock + 2, `saved ${saved.durationSec} s`);
    assert.deepEqual((await server.arrived()).at(-1), { summary: "3 min of focus done", body: "The clock keeps counting." });
  });

  test("the break's end is told on the desktop; clicking it brings Velmo to the front", async () => {
    await choosePlan("0");
    await press(driver, " ");
    await focusElsewhere();
    await waitFor(async () => seconds(await clockText(driver)) >= 2, { message: "a run of two short minutes" });
    await press(driver, "r");
    // The break after a run of a few short minutes is the shortest, 3 of them.
    await waitFor(async () => (await server.onScreen()) > 0, { timeout: 10000, message: "the break's end" });
    assert.notEqual(await activeWindow(), await windowId(app));
    await server.openFirst();
    await waitFor(async () => (await activeWindow()) === (await windowId(app)), { message: "Velmo in front" });
    assert.equal((await server.arrived()).at(-1).summary, "Break's over");
  });

  test("in front, Velmo shows a toast instead of a notification", async () => {
    const before = (await server.arrived()).length;
    await focusVelmo();
    await typePlan(3);
    await press(driver, " ");
    await waitFor(async () => (await pageText(driver)).includes("3 min of focus done"), {
      timeout: 10000,
      message: "the plan's toast",
    });
    assert.equal((await server.arrived()).length, before);
    await press(driver, "r");
  });

  test("idle at the keyboard: Leave it out takes exactly the idle stretch out of the run", async () => {
    // 5 short minutes without input count as idle.
    await reloadWith({ dailyGoalMinutes: 0, suggestBreaks: false, idleMinutes: 5 });
    await press(driver, " ");
    const started = Date.now();
    await sleep(8000); // no input reaches the X server meanwhile
    const input = Date.now();
    await run("xdotool", ["mousemove_relative", "--", "5", "5"]);
    const leaveOut = await waitFor(() => driver.findElement({ xpath: '//button[text()="Leave it out"]' }), {
      timeout: 10000,
      message: "the idle toast",
    });
    const idle = Number((await pageText(driver)).match(/Idle for (\d+)\smin/)[1]);
    assert.ok(Math.abs(idle - (input - started) / 1000) <= 1, `idle for ${idle} short minutes`);
    await sleep(2000);
    await leaveOut.click();
    await press(driver, "r");
    const ended = Date.now();
    const [saved] = await newest(1);
    assert.ok(Math.abs(saved.durationSec - (ended - input) / 1000) <= 1.5, `kept ${saved.durationSec} s`);
  });
});
