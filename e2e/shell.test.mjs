import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdir, mkdtemp, readFile, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchApp, waitForPage } from "./lib/app.mjs";
import { launchAppForSuite } from "./lib/suite.mjs";
import { BridgeRejection, callBridge } from "./lib/bridge.mjs";
import { waitFor } from "./lib/wait.mjs";
import { builtVersion } from "./lib/version.mjs";
import {
  doubleClick,
  dragPointer,
  findWindowByTitle,
  pressKeys,
  resizeWindow,
  screenSize,
  waitForFrame,
  windowContent,
  windowFrame,
  windowStates,
  windowTitle,
  workArea,
} from "./lib/x11.mjs";

const root = dirname(dirname(fileURLToPath(import.meta.url)));
const near = (actual, expected, slack = 2) => Math.abs(actual - expected) <= slack;

describe("a fresh start", () => {
  const app = launchAppForSuite();

  test("opens the window titled Velmo, 1280 by 720 inside, centred on the screen", async () => {
    assert.equal(await windowTitle(app), "Velmo");
    const content = await windowContent(app);
    assert.deepEqual([content.width, content.height], [1280, 720]);
    const frame = await windowFrame(app);
    const area = await workArea();
    assert.ok(near(frame.x, area.x + (area.width - frame.width) / 2), `x ${frame.x}`);
    assert.ok(near(frame.y, area.y + (area.height - frame.height) / 2), `y ${frame.y}`);
  });

  test("bound methods answer through window.velmo.App", async () => {
    assert.equal(await callBridge(app.driver, "GetVersion"), builtVersion);
    assert.deepEqual(await callBridge(app.driver, "GetSettings"), {});

    const now = Math.floor(Date.now() / 1000);
    const sent = { id: 5, startedAt: now - 1500, endedAt: now, durationSec: 1500, plannedSec: 0, label: "e2e", completed: true };
    const saved = await callBridge(app.driver, "SaveSession", sent);
    assert.notEqual(saved.id, 5);
    assert.deepEqual({ ...saved, id: 5 }, sent);
    const summary = await callBridge(app.driver, "GetSummary");
    assert.equal(summary.sessions, 1);
    assert.equal(summary.totalSec, 1500);
  });

  test("a failing call rejects with the plain error text", async () => {
    await assert.rejects(callBridge(app.driver, "GetContributions", "x"), (error) => {
      assert.ok(error instanceof BridgeRejection);
      assert.match(error.text, /^error parsing arguments: /);
      return true;
    });
    // Arguments JSON cannot carry still settle the promise, with text.
    const outcome = await app.driver.executeAsyncScript(`
      const done = arguments[0];
      try {
        window.velmo.App.GetContributions(1n).then(() => done("resolved"), (reason) => done(typeof reason + ": " + reason));
      } catch (error) {
        done("threw " + error);
      }`);
    assert.match(outcome, /^string: error parsing arguments: /);
  });

  test("serves the page's files with its security policy, and a real 404 for a missing one", async () => {
    const answer = await app.driver.executeAsyncScript(`
      const done = arguments[0];
      Promise.all([fetch("/"), fetch("/assets/missing.js")]).then(
        ([page, missing]) => done({ policy: page.headers.get("content-security-policy"), type: page.headers.get("content-type"), missing: missing.status }),
        (error) => done({ error: String(error) }));`);
    assert.match(answer.policy, /default-src 'self'/);
    assert.equal(answer.type, "text/html");
    assert.equal(answer.missing, 404);
  });

  for (const path of ["/stats", "/settings"]) {
    test(`a deep link to ${path} loads the page there`, async () => {
      await app.driver.get(`app://velmo${path}`);
      await waitForPage(app.driver);
      assert.equal(await app.driver.executeScript("return location.pathname"), path);
      assert.equal(await callBridge(app.driver, "GetVersion"), builtVersion);
    });
  }

  test("compact mode: 300 by 130 on top near the top-right corner, then back to the old size, centred", async () => {
    const before = await windowFrame(app);
    const area = await workArea();
    const screen = await screenSize();
    assert.equal(await callBridge(app.driver, "EnterMiniWindow"), null);
    const compact = { x: area.x + screen.width - 320, y: area.y + 20, width: 300, height: 130 };
    await waitForFrame(app, (frame) => JSON.stringify(frame) === JSON.stringify(compact), `the compact frame ${JSON.stringify(compact)}`);
    assert.ok((await windowStates(app)).includes("_NET_WM_STATE_ABOVE"));

    assert.equal(await callBridge(app.driver, "ExitMiniWindow"), null);
    const centred = {
      x: area.x + Math.floor((area.width - before.width) / 2),
      y: area.y + Math.floor((area.height - before.height) / 2),
      width: before.width,
      height: before.height,
    };
    await waitForFrame(
      app,
      (frame) => frame.width === centred.width && frame.height === centred.height && near(frame.x, centred.x) && near(frame.y, centred.y),
      `the restored frame ${JSON.stringify(centred)}`,
    );
    assert.ok(!(await windowStates(app)).includes("_NET_WM_STATE_ABOVE"));
  });

  test("a size the user gave the window comes back after compact mode", async () => {
    const frame = await windowFrame(app);
    const content = await windowContent(app);
    const decoration = { width: frame.width - content.width, height: frame.height - content.height };
    await resizeWindow(app, 1000 - decoration.width, 600 - decoration.height);
    await waitForFrame(app, (frame) => frame.width === 1000, "the user's resize");

    await callBridge(app.driver, "EnterMiniWindow");
    await waitForFrame(app, (frame) => frame.width === 300, "the compact window");
    await callBridge(app.driver, "ExitMiniWindow");
    await waitForFrame(app, (frame) => frame.width === 1000 && frame.height === 600, "1000 by 600 again");
  });

  test("compact mode toggled in quick succession ends in the window it started from", async () => {
    // Each call returns before the window manager has answered; a resize
    // asked for before the last one was answered used to get lost.
    const start = await windowFrame(app);
    for (let round = 0; round < 3; round++) {
      for (let toggle = 0; toggle < 8; toggle++) {
        await callBridge(app.driver, "EnterMiniWindow");
        await callBridge(app.driver, "ExitMiniWindow");
      }
      await waitForFrame(app, (frame) => JSON.stringify(frame) === JSON.stringify(start), `the frame ${JSON.stringify(start)} after round ${round}`);
    }
  });

  test("compact mode from fullscreen or a maximised window leaves that state and comes back to the normal size", async () => {
    const normal = await windowFrame(app);
    const enterAndExit = async (state) => {
      await waitFor(async () => (await windowStates(app)).includes(state), { message: state });
      await callBridge(app.driver, "EnterMiniWindow");
      await waitForFrame(app, (frame) => frame.width === 300, "the compact window");
      assert.ok(!(await windowStates(app)).includes(state), `${state} was left`);
      assert.equal(await app.driver.executeScript("return document.fullscreenElement"), null);
      await callBridge(app.driver, "ExitMiniWindow");
      await waitForFrame(
        app,
        (frame) => frame.width === normal.width && frame.height === normal.height,
        `${normal.width} by ${normal.height} again after ${state}`,
      );
    };

    await app.driver.executeScript(`
      const button = document.createElement("button");
      button.id = "e2e-fullscreen";
      button.textContent = "fullscreen";
      button.style.cssText = "position:fixed;left:300px;top:300px;z-index:99999";
      button.onclick = () => document.documentElement.requestFullscreen();
      document.body.append(button);`);
    await app.driver.findElement({ id: "e2e-fullscreen" }).click();
    await app.driver.executeScript(`document.getElementById("e2e-fullscreen").remove();`);
    await enterAndExit("_NET_WM_STATE_FULLSCREEN");

    const frame = await windowFrame(app);
    await doubleClick({ x: frame.x + 60, y: frame.y + 8 }); // the title bar
    await enterAndExit("_NET_WM_STATE_MAXIMIZED_VERT");
  });

  test("a press and drag on a drag region moves the window; a no-drag part inside it does not", async () => {
    await app.driver.executeScript(`
      const region = document.createElement("div");
      region.id = "e2e-drag";
      region.style.cssText = "position:fixed;left:0;top:0;width:240px;height:80px;z-index:99999;background:red;--velmo-drag:drag";
      region.innerHTML = '<span id="e2e-no-drag" style="display:block;width:60px;height:60px;background:blue;--velmo-drag:no-drag"></span>';
      document.body.append(region);`);
    const content = await windowContent(app);
    const start = await windowFrame(app);

    await dragPointer({ x: content.x + 30, y: content.y + 30 }, { x: content.x + 130, y: content.y + 110 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await windowFrame(app), start, "a press on the no-drag part must not move the window");

    await dragPointer({ x: content.x + 180, y: content.y + 40 }, { x: content.x + 280, y: content.y + 120 });
    await waitForFrame(app, (frame) => near(frame.x, start.x + 100, 4) && near(frame.y, start.y + 80, 4), "the window to follow the drag");
    await app.driver.executeScript(`document.getElementById("e2e-drag").remove()`);
  });

  test("the page may go fullscreen, also right after a bridge call answered a click", async () => {
    await app.driver.executeScript(`
      const button = document.createElement("button");
      button.id = "e2e-fullscreen";
      button.textContent = "fullscreen";
      button.style.cssText = "position:fixed;left:300px;top:300px;z-index:99999";
      button.onclick = async () => {
        await window.velmo.App.GetVersion();
        document.documentElement.requestFullscreen().catch((error) => { window.e2eRefused = String(error); });
      };
      document.body.append(button);`);
    await app.driver.findElement({ id: "e2e-fullscreen" }).click();
    await waitFor(() => app.driver.executeScript("return window.e2eRefused ?? document.fullscreenElement === document.documentElement"), {
      message: "fullscreen",
    });
    assert.equal(await app.driver.executeScript("return window.e2eRefused ?? null"), null);
    await waitFor(async () => (await windowStates(app)).includes("_NET_WM_STATE_FULLSCREEN"), { message: "a fullscreen window" });

    await app.driver.executeScript(`document.exitFullscreen(); document.getElementById("e2e-fullscreen").remove();`);
    await waitFor(async () => !(await windowStates(app)).includes("_NET_WM_STATE_FULLSCREEN"), { message: "fullscreen to end" });
  });

  test("a page of another origin never loads, so it cannot reach the bridge", async () => {
    const requests = [];
    const server = createServer((request, response) => {
      requests.push(request.url);
      response.setHeader("content-type", "text/html");
      response.end(`<script>window.velmo.App.GetVersion().then((v) => fetch("/reached?" + v))</script>`);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const foreign = `http://127.0.0.1:${server.address().port}/`;
    try {
      const opened = await app.driver.executeScript(
        `const url = arguments[0];
         const frame = document.createElement("iframe");
         frame.src = url;
         document.body.append(frame);
         const popup = window.open(url);
         setTimeout(() => { location.href = url; }, 100);
         return popup === null;`,
        foreign,
      );
      assert.equal(opened, true, "window.open must be refused");
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.deepEqual(requests, []);
      assert.match(await app.driver.getCurrentUrl(), /^app:\/\/velmo\//);
    } finally {
      server.close();
    }
  });

  test("look-alike origins are foreign too", async () => {
    const marker = await app.driver.executeScript("return (window.e2eMarker = Math.random())");
    for (const url of ["app://velmo.example/", "app://other/", "app://velmo:8080/", "data:text/html,<p>x</p>"]) {
      await app.driver.executeScript("location.href = arguments[0]", url);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await app.driver.executeScript("return window.e2eMarker"), marker, `navigated to ${url}`);
    }
  });
});

test("imported pictures are served by address from the media folder only; anything else answers 404", async () => {
  const first = await launchApp();
  await first.quit();
  const config = join(first.home, ".config", "Velmo");
  const folder = join(config, "wallpapers");
  const bytes = await readFile(join(root, "frontend/src/assets/wallpapers/bonsai.jpg"));
  await writeFile(join(folder, "a picture.jpg"), bytes);
  await writeFile(join(config, "secret.jpg"), bytes);
  await symlink(join(config, "secret.jpg"), join(folder, "link.jpg"));
  const app = await launchApp({ home: first.home });
  try {
    const [listed, ...others] = await callBridge(app.driver, "ListWallpapers");
    assert.deepEqual(others, []);
    assert.deepEqual(listed, { name: "a picture.jpg", url: "app://velmo/wallpapers/a%20picture.jpg" });
    const answers = await app.driver.executeAsyncScript(`
      const done = arguments[0];
      const paths = ["a%20picture.jpg", "a%20picture.jpg?thumb=1", "..%2Fsecret.jpg", "link.jpg", "missing.jpg", "a%2Fb.jpg"];
      Promise.all(paths.map((path) => fetch("app://velmo/wallpapers/" + path).then(async (r) =>
        [path, r.status, r.headers.get("content-type"), (await r.arrayBuffer()).byteLength]))).then(done, (e) => done(String(e)));`);
    assert.deepEqual(answers.filter(([, status]) => status === 404), [
      ["..%2Fsecret.jpg", 404, "text/plain", 0],
      ["link.jpg", 404, "text/plain", 0],
      ["missing.jpg", 404, "text/plain", 0],
      ["a%2Fb.jpg", 404, "text/plain", 0],
    ]);
    const [picture, thumbnail] = answers;
    assert.deepEqual(picture, ["a%20picture.jpg", 200, "image/jpeg", bytes.length], "smaller than the screen: sent as it is");
    assert.equal(thumbnail[1], 200);
    assert.ok(thumbnail[3] > 0 && thumbnail[3] < bytes.length, `a thumbnail of ${thumbnail[3]} bytes`);
  } finally {
    await app.quit();
  }
});

describe("across a restart", () => {
  test("a setting and a local-storage value survive; closing exits with status 0", async () => {
    const first = await launchApp();
    await callBridge(first.driver, "SetSetting", "e2eKey", '{"kept":true}');
    await first.driver.executeScript(`localStorage.setItem("e2e.value", "kept")`);
    assert.equal(await first.quit(), 0);

    const second = await launchApp({ home: first.home });
    try {
      const settings = await callBridge(second.driver, "GetSettings");
      assert.deepEqual(settings.e2eKey, { kept: true });
      assert.equal(await second.driver.executeScript(`return localStorage.getItem("e2e.value")`), "kept");
    } finally {
      await second.quit();
    }
  });
});

describe("a data directory that cannot be created", () => {
  test("logs the two start-up errors and still opens and answers", async () => {
    const home = await mkdtemp(join(tmpdir(), "velmo-home-"));
    await mkdir(join(home, ".config"));
    await writeFile(join(home, ".config", "Velmo"), "in the way");
    const app = await launchApp({ home });
    try {
      assert.equal(await callBridge(app.driver, "GetVersion"), builtVersion);
      const lines = (await app.stderr()).split("\n").filter((line) => line.startsWith("ERR | "));
      assert.equal(lines.length, 2, lines.join("\n"));
      assert.match(lines[0], /^ERR \| mkdir data dir: .+/);
      assert.match(lines[1], /^ERR \| open store: .+/);
      assert.equal(await windowTitle(app), "Velmo");
    } finally {
      await app.quit();
    }
  });
});

describe("the open-file dialog", () => {
  const dialogTitle = "^Choose a background image$";

  test("the real dialog holds up no other call, and Escape cancels the import", async () => {
    const app = await launchApp();
    try {
      await app.driver.executeScript(`
        window.e2eImport = null;
        window.velmo.App.ImportWallpaper().then((value) => { window.e2eImport = value; });`);
      await waitFor(() => findWindowByTitle(dialogTitle), { message: "the dialog" });
      assert.equal(await callBridge(app.driver, "GetVersion"), builtVersion);
      assert.equal(await app.driver.executeScript("return window.e2eImport"), null);
      await pressKeys("Escape");
      const imported = await waitFor(() => app.driver.executeScript("return window.e2eImport"), { message: "the import to settle" });
      assert.deepEqual(imported, { name: "", url: "" });
    } finally {
      await app.quit();
    }
  });

  test("closing the app while the dialog is open still exits with status 0", async () => {
    const app = await launchApp();
    await app.driver.executeScript("window.velmo.App.ImportWallpaper()");
    await waitFor(() => findWindowByTitle(dialogTitle), { message: "the dialog" });
    assert.equal(await app.quit(), 0);
  });
});

