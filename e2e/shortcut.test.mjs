// The global shortcut: on X11 a key grabbed by one Velmo works while another
// window has the focus, and a second client asking for the same key is told
// it is taken; in a Wayland session the key goes through a fake XDG portal
// (python-dbusmock) whose Activated signal starts the stopwatch.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { callBridge } from "./lib/bridge.mjs";
import { dbusMock, mockHelper } from "./lib/dbus-mock.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { freshHome, sessionEnv, statusOf, velmo, velmoPid } from "./lib/velmo-command.mjs";
import { waitFor } from "./lib/wait.mjs";
import { pressKeys, windowId } from "./lib/x11.mjs";

const run = promisify(execFile);
const KEY = "<Control><Alt>space";

const clockText = (driver) =>
  driver.executeScript(`return document.querySelector('[role="timer"]')?.getAttribute("aria-label")`);

// Stores `key` as the shortcut of the Velmo on `env`'s bus and (re)starts
// it, as the settings row would have left it.
async function startWithShortcut(env, key) {
  assert.equal((await velmo(env, ["--pause"])).code, 0);
  assert.equal((await velmo(env, ["--quit"])).code, 0);
  await waitFor(async () => (await velmo(env, ["--status"])).code === 3, { message: "Velmo to quit" });
  const database = join(env.XDG_CONFIG_HOME, "Velmo/velmo.db");
  await run("sqlite3", [database, `INSERT INTO settings (key, value) VALUES ('globalShortcut', '"${key}"')`]);
  assert.equal((await velmo(env, ["--pause"])).code, 0);
}

describe("on X11", () => {
  const bus = sessionBus();
  let env;
  before(async () => (env = sessionEnv(await freshHome(), bus)));
  after(async () => {
    const pid = await velmoPid(env).catch(() => null);
    if (pid) process.kill(pid, "SIGKILL");
  });
  const launch = launchAppsPerTest();

  test("the key works while another window has the focus; a key already held is reported and changes nothing", async () => {
    await startWithShortcut(env, KEY);
    const other = await launch();
    assert.deepEqual(await callBridge(other.driver, "SetGlobalShortcut", KEY), {
      accelerator: KEY,
      state: "taken",
      message: "Ctrl+Alt+Space is taken by another application",
    });
    assert.equal((await callBridge(other.driver, "GetGlobalShortcut")).state, "off", "nothing else changed");

    await run("xdotool", ["windowactivate", "--sync", await windowId(other)]);
    const before = await clockText(other.driver);
    await pressKeys("ctrl+alt+space");
    await waitFor(async () => (await statusOf(env)).state === "running", { message: "the holder's stopwatch to run" });
    assert.equal(await clockText(other.driver), before, "the focused window's stopwatch stays");
    await velmo(env, ["--quit"]);
  });
});

describe("in a Wayland session, through the portal", () => {
  const bus = sessionBus();
  let env;
  before(async () => {
    // A Wayland session by its type; the window still draws on the harness's X display.
    env = sessionEnv(await freshHome(), bus, { XDG_SESSION_TYPE: "wayland" });
  });
  dbusMock(() => env, "global_shortcuts_portal.py", "org.freedesktop.portal.Desktop");
  after(async () => {
    const pid = await velmoPid(env).catch(() => null);
    if (pid) process.kill(pid, "SIGKILL");
  });

  test("the stored key is bound with CreateSession and BindShortcuts, and Activated toggles the stopwatch", async () => {
    await startWithShortcut(env, KEY);
    const bound = await waitFor(async () => JSON.parse(await mockHelper(env, "portal_shortcut.py", "calls")).bind, {
      message: "BindShortcuts",
    });
    assert.deepEqual(bound, { id: "toggle", trigger: "CTRL+ALT+space" });
    await mockHelper(env, "portal_shortcut.py", "activate");
    await waitFor(async () => (await statusOf(env)).state === "running", { message: "Activated to start the stopwatch" });
    await mockHelper(env, "portal_shortcut.py", "activate");
    await waitFor(async () => (await statusOf(env)).state === "paused", { message: "Activated again to pause it" });
    await velmo(env, ["--quit"]);
  });
});
