// Every way out keeps the running stopwatch's last second, a dead web
// process does not leave a dead window, and hostile files in the wallpapers
// folder neither stall a call nor the exit.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, symlink } from "node:fs/promises";
import { join } from "node:path";
import { describe, test } from "node:test";
import { promisify } from "node:util";
import { launchApp, waitForPage } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { waitFor } from "./lib/wait.mjs";
import { pressKeys, windowId } from "./lib/x11.mjs";

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);
const storedRecord = (driver) => driver.executeScript(`return JSON.parse(localStorage.getItem("velmo.timer"))`);

/** Starts the stopwatch; resolves with the wall-clock time just before Space was sent. */
async function startStopwatch(driver) {
  await waitFor(() => clockText(driver), { message: "the timer screen" });
  await sleep(300); // the key listener attaches just after the first paint
  const pressedAt = Date.now();
  await driver.actions().sendKeys(" ").perform();
  await waitFor(async () => (await clockText(driver)) === "00:01", { message: "the clock to start" });
  return pressedAt;
}

describe("closing while the stopwatch runs keeps the time at the close, not at the last autosave", () => {
  const ways = {
    "Alt+F4": async (app) => {
      await run("xdotool", ["windowactivate", "--sync", await windowId(app)]);
      await pressKeys("alt+F4");
    },
    SIGTERM: (app) => process.kill(app.pid, "SIGTERM"),
    SIGINT: (app) => process.kill(app.pid, "SIGINT"),
    SIGHUP: (app) => process.kill(app.pid, "SIGHUP"),
  };
  for (const [way, close] of Object.entries(ways)) {
    test(way, async () => {
      const first = await launchApp();
      let elapsedAtClose;
      try {
        const startedAt = await startStopwatch(first.driver);
        // Autosaves come every 2 s: close well between the one at 2 s and the next.
        await waitFor(async () => (await clockText(first.driver)) === "00:03", { message: "three seconds" });
        elapsedAtClose = Date.now() - startedAt;
        await close(first);
        await waitFor(() => !isRunning(first.pid), { timeout: 5000, message: "the app to exit" });
      } finally {
        assert.equal(await first.quit(), 0, "exit status");
      }

      const second = await launchApp({ home: first.home });
      try {
        const restored = await waitFor(() => storedRecord(second.driver));
        console.log(`${way}: closed at about ${elapsedAtClose} ms, kept ${restored.accumulatedMs} ms`);
        // The key reached the page a little after startedAt, and closing takes a moment.
        assert.ok(
          restored.accumulatedMs > elapsedAtClose - 700 && restored.accumulatedMs <= elapsedAtClose + 1000,
          `restored ${restored.accumulatedMs} ms, closed at about ${elapsedAtClose} ms`,
        );
      } finally {
        await second.quit();
      }
    });
  }
});

function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** The process ids of the app's web processes (children, or grandchildren under a sandbox). */
async function webProcesses(appPid) {
  const { stdout } = await run("ps", ["-eo", "pid=,ppid=,args="]);
  const rows = stdout
    .trim()
    .split("\n")
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/))
    .filter(Boolean)
    .map(([, pid, ppid, args]) => ({ pid: Number(pid), ppid: Number(ppid), args }));
  const family = new Set([appPid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const row of rows) {
      if (family.has(row.ppid) && !family.has(row.pid)) {
        family.add(row.pid);
        grew = true;
      }
    }
  }
  // Under the sandbox, bubblewrap wraps it: match the program itself, not its wrapper.
  return rows.filter((row) => family.has(row.pid) && /^\S*\/WebKitWebProcess\b/.test(row.args)).map((row) => row.pid);
}

/** How much the window's pixels vary: 0 for a blank (dead) view. */
async function windowDetail(app) {
  const { stdout } = await run("sh", [
    "-c",
    'import -window "$1" png:- | convert png:- -colorspace gray -format "%[fx:standard_deviation]" info:',
    "sh",
    await windowId(app),
  ]);
  return Number(stdout);
}

test("a killed web process brings the timer screen back, with the run paused", async () => {
  // The WebDriver session ends with the web process it drove, so the window
  // is watched through X and the run checked after a restart.
  const first = await launchApp();
  let recoveredMs;
  try {
    await startStopwatch(first.driver);
    await sleep(1500); // past the autosave at 2 s
    const before = await windowDetail(first);
    const [webProcess] = await webProcesses(first.pid);
    assert.ok(webProcess, "the web process is a descendant of the app");
    const killedAt = Date.now();
    process.kill(webProcess, "SIGKILL");

    await waitFor(async () => (await webProcesses(first.pid)).some((pid) => pid !== webProcess), {
      message: "a new web process",
    });
    await waitFor(async () => (await windowDetail(first)) > before / 2, { message: "the page drawn again" });
    recoveredMs = Date.now() - killedAt;
    assert.match(await first.stderr(), /ERR \| the web process ended because it crashed; reloading the page/);
    process.kill(first.pid, "SIGTERM");
    await waitFor(() => !isRunning(first.pid), { timeout: 5000, message: "the app to exit" });
  } finally {
    assert.equal(await first.quit(), 0);
  }
  console.log(`the page was back ${recoveredMs} ms after the web process was killed`);

  // An idle page removes the record when it closes: the reloaded page held
  // the run, paused, at the autosave from before the crash.
  const second = await launchApp({ home: first.home });
  try {
    const restored = await waitFor(() => storedRecord(second.driver));
    assert.ok(restored.accumulatedMs >= 1700 && restored.accumulatedMs < 2600, `restored ${restored.accumulatedMs} ms`);
  } finally {
    await second.quit();
  }
});

test("a signal to the whole process group (Ctrl+C in a terminal) closes without reloading the page", async () => {
  const app = await launchApp();
  try {
    const [webProcess] = await webProcesses(app.pid);
    assert.ok(webProcess, "the web process is a descendant of the app");
    // As the terminal does: the app and its web process get the signal together.
    process.kill(app.pid, "SIGINT");
    process.kill(webProcess, "SIGINT");
    await waitFor(() => !isRunning(app.pid), { timeout: 5000, message: "the app to exit" });
    assert.doesNotMatch(await app.stderr(), /the web process ended/);
  } finally {
    assert.equal(await app.quit(), 0);
  }
});

test("a FIFO and a device link among the wallpapers stall neither ListWallpapers nor the exit", async () => {
  const first = await launchApp();
  await first.quit();
  const folder = join(first.home, ".config", "Velmo", "wallpapers");
  await mkdir(folder, { recursive: true });
  await run("mkfifo", [join(folder, "pipe.jpg")]);
  await symlink("/dev/null", join(folder, "device.png"));

  const app = await launchApp({ home: first.home });
  try {
    const listed = await callBridge(app.driver, "ListWallpapers");
    assert.deepEqual(listed, []);
  } finally {
    assert.equal(await app.quit(), 0);
  }
});
