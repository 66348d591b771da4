// Velmo in the panel: against a minimal StatusNotifierWatcher (python-dbusmock)
// on a private session bus, the release executable registers its item, whose
// title, label and icon follow the stopwatch, and whose menu drives it as the
// keys do; with "keep running in the panel" a closed window only hides.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { dbusMock, mockHelper } from "./lib/dbus-mock.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { freshHome, sessionEnv, statusOf, velmo, velmoPid } from "./lib/velmo-command.mjs";
import { waitFor } from "./lib/wait.mjs";
import { pressKeys } from "./lib/x11.mjs";

const run = promisify(execFile);

describe("the panel icon", () => {
  const bus = sessionBus();
  let env;
  before(async () => (env = sessionEnv(await freshHome(), bus)));
  dbusMock(() => env, "status_notifier_watcher.py", "org.kde.StatusNotifierWatcher");
  after(async () => {
    const pid = await velmoPid(env).catch(() => null);
    if (pid) process.kill(pid, "SIGKILL");
  });

  const item = async () => JSON.parse(await mockHelper(env, "status_item.py", "describe"));
  const click = (label) => mockHelper(env, "status_item.py", "click", label);

  test("registers with the panel; its icon, title and label follow the stopwatch", async () => {
    assert.equal((await velmo(env, ["--start"])).code, 0);
    const shown = await waitFor(() => item(), { message: "the item's registration" });
    assert.equal(shown.icon, "app.velmo.Velmo-running");
    assert.match(shown.title, /^Velmo running 0:00:0\d$/);
    assert.deepEqual(shown.menu, ["Pause", "Lap", "Reset", "Compact mode", "Show Velmo", "Quit"]);
    // The label is the running time, redrawn each second.
    const seconds = (label) => Number(label.split(":").at(-1));
    const first = seconds((await item()).label);
    await waitFor(async () => seconds((await item()).label) >= first + 2, { message: "the label to tick" });
  });

  test("Start/Pause and Lap in its menu act as their keys", async () => {
    await click("Pause");
    await waitFor(async () => (await statusOf(env)).state === "paused", { message: "Pause to pause" });
    const paused = await waitFor(async () => {
      const now = await item();
      return now.menu[0] === "Start" && now;
    }, { message: "the menu to offer Start" });
    assert.equal(paused.icon, "app.velmo.Velmo-paused");
    assert.match(paused.title, /^Velmo paused 0:00:0\d$/);
    await click("Lap");
    await click("Start");
    await waitFor(async () => {
      const status = await statusOf(env);
      return status.state === "running" && status.laps === 1;
    }, { message: "Lap and Start" });
  });

  test("kept running in the panel, a closed window only hides; Quit closes Velmo and keeps the run", async () => {
    assert.equal((await velmo(env, ["--quit"])).code, 0);
    await waitFor(async () => (await velmo(env, ["--status"])).code === 3, { message: "Velmo to quit" });
    const database = join(env.XDG_CONFIG_HOME, "Velmo/velmo.db");
    await run("sqlite3", [database, "INSERT INTO settings (key, value) VALUES ('closeToPanel', 'true')"]);

    assert.equal((await velmo(env, ["--start"])).code, 0);
    await waitFor(() => item(), { message: "the item after the restart" });
    const pid = await velmoPid(env);
    const visible = async () =>
      (await run("xdotool", ["search", "--onlyvisible", "--pid", String(pid)]).catch(() => ({ stdout: "" }))).stdout.trim();
    const window = await waitFor(visible, { message: "the window" });
    await run("xdotool", ["windowactivate", "--sync", window.split("\n")[0]]);
    await pressKeys("alt+F4");
    await waitFor(async () => (await visible()) === "", { message: "the window to hide" });
    const before = await statusOf(env);
    assert.equal(before.state, "running", "the stopwatch runs on");
    await waitFor(async () => (await statusOf(env)).elapsedMs >= before.elapsedMs + 1000, { message: "it to tick hidden" });

    await click("Show Velmo");
    await waitFor(visible, { message: "the window to come back" });
    await click("Quit");
    await waitFor(async () => (await velmo(env, ["--status"])).code === 3, { message: "Quit to close Velmo" });
    // The close path wrote the run's record: the next start restores it, paused.
    assert.equal((await velmo(env, ["--pause"])).code, 0);
    const restored = await statusOf(env);
    assert.equal(restored.state, "paused");
    assert.ok(restored.elapsedMs >= before.elapsedMs + 1000, JSON.stringify(restored));
    await velmo(env, ["--quit"]);
  });
});
