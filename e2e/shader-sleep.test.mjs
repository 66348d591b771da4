// A shader backdrop sleeps while the window is out of sight and goes on from
// the frame it stopped at when the window is seen again. WebKit stops the
// page's animation frames by itself only for a minimised window; for the
// other ways the shell tells the page (src/shell/gtk/window_sight.cpp).
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { promisify } from "node:util";
import { before, describe, test } from "node:test";
import { waitForPage } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";
import { screenSize, windowId } from "./lib/x11.mjs";

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...args) => run("xdotool", args);

// The library's own frame counter (shader time in ms) and speed, on the
// element it draws into.
const readShader = (driver) =>
  driver.executeScript(`const mount = document.querySelector("div[data-paper-shader]")?.paperShaderMount;
    return mount ? { frame: mount.getCurrentFrame(), speed: mount.speed } : null;`);

/** Resolves with the frame once it has stayed the same for a second and a half. */
const waitForStill = (driver) =>
  waitFor(
    async () => {
      const { frame } = await readShader(driver);
      await sleep(1500);
      return (await readShader(driver)).frame === frame && { frame };
    },
    { timeout: 20000, message: "the shader to stop" },
  );

/** A window as large as the screen on top of every other; resolves with a way to close it again. */
async function coverScreen() {
  const { width, height } = await screenSize();
  const cover = spawn("xmessage", ["-geometry", `${width}x${height}+0+0`, " "], { stdio: "ignore" });
  const closed = once(cover, "exit");
  // xmessage names no process on its window: found by its class.
  await waitFor(() => xdotool("search", "--onlyvisible", "--class", "Xmessage"), { message: "the covering window" });
  return async () => {
    cover.kill();
    await closed;
  };
}

// Each way out of sight, with the way back: hide(window) resolves with show().
const WAYS = [
  ["minimised", async (id) => {
    await xdotool("windowminimize", "--sync", id);
    return () => xdotool("windowactivate", "--sync", id);
  }],
  ["fully covered by another window", () => coverScreen()],
  ["left on another workspace", async () => {
    await xdotool("set_desktop", "1");
    return () => xdotool("set_desktop", "0");
  }],
  ["hidden (withdrawn)", async (id) => {
    await xdotool("windowunmap", "--sync", id);
    return () => xdotool("windowmap", "--sync", id);
  }],
];

describe("a shader backdrop out of sight", () => {
  const app = launchAppForSuite();

  before(async () => {
    const { driver } = app;
    await callBridge(driver, "SetSetting", "background", JSON.stringify({ kind: "shader", value: "mesh" }));
    await driver.navigate().refresh();
    await waitForPage(driver);
    // Drawn in software: a small window keeps each frame quick.
    await driver.manage().window().setRect({ width: 480, height: 360 });
    await waitFor(() => readShader(driver), { message: "the shader" });
  });

  for (const [way, hide] of WAYS) {
    test(`stops when ${way} and goes on from the same frame`, { timeout: 90_000 }, async () => {
      const { driver } = app;
      const id = await windowId(app);
      const { frame: shown } = await readShader(driver);
      await waitFor(async () => (await readShader(driver)).frame > shown, { message: "the shader to move" });

      const show = await hide(id);
      let stopped;
      let shownAgainAt;
      try {
        ({ frame: stopped } = await waitForStill(driver));
        // Long enough out of sight that catching up on it would show.
        await sleep(5000);
        assert.equal((await readShader(driver)).frame, stopped, "the shader moved out of sight");
      } finally {
        shownAgainAt = Date.now();
        await show();
      }

      const { frame, speed } = await waitFor(
        async () => {
          const now = await readShader(driver);
          return now.frame > stopped && now;
        },
        { timeout: 20000, message: "the shader to move again" },
      );
      // Only the time since the window came back may have moved it on.
      const allowed = (Date.now() - shownAgainAt + 100) * speed;
      assert.ok(frame - stopped <= allowed, `moved ${frame - stopped} ms from where it stopped; at most ${allowed} ms`);
    });
  }
});
