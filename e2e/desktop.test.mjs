// Velmo as a desktop application: the release executable's window carries
// the application id and icon the desktop file and the menus refer to, a
// second start hands over to the first, test builds never do, and in a
// Wayland session the window goes through XWayland so compact mode works.
//
// VELMO_RELEASE_EXE picks the release executable (default: velmo beside the
// test build; a bare name is looked up in PATH, as for the installed
// package). VELMO_DESKTOP_HOME, when set, is the home folder its tests use
// and keep (the package test checks it after removing the package).
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdtemp, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { launchApp } from "./lib/app.mjs";
import { callBridge } from "./lib/bridge.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { freshHome, releaseExe, sessionEnv } from "./lib/velmo-command.mjs";
import { waitFor } from "./lib/wait.mjs";
import { builtVersion } from "./lib/version.mjs";

const run = promisify(execFile);
const APP_ID = "app.velmo.Velmo";

// X queries on a given display (the harness's Xvfb unless told otherwise).
const x11 = (display = process.env.DISPLAY) => {
  const output = async (command, ...args) => (await run(command, args, { env: { ...process.env, DISPLAY: display } })).stdout;
  const list = (text) => text.split(/\s+/).filter(Boolean);
  return {
    visibleWindowsOf: async (pid) => list(await output("xdotool", "search", "--onlyvisible", "--pid", String(pid)).catch(() => "")),
    visibleWindowsOfClass: async (name) =>
      list(await output("xdotool", "search", "--onlyvisible", "--classname", `^${name.replaceAll(".", "\\.")}$`).catch(() => "")),
    property: (id, name) => output("xprop", "-id", id, name),
    activeWindow: async () => (await output("xdotool", "getactivewindow").catch(() => "")).trim(),
    minimise: (id) => output("xdotool", "windowminimize", id),
    contentSize: async (id) => {
      const info = await output("xwininfo", "-id", id);
      const field = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
      return { width: field("Width"), height: field("Height") };
    },
  };
};



const started = [];

// Starts `executable` without WebDriver, with its own home and the session
// bus; resolves with its process, the promise of its exit status (or signal
// name) and its standard error so far.
function start(executable, home, bus) {
  const child = spawn(executable, [], {
    stdio: ["ignore", "ignore", "pipe"],
    env: sessionEnv(home, bus),
  });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  child.on("error", (error) => (stderr += `could not start ${executable}: ${error.message}\n`));
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve(signal ?? code)));
  const app = { child, home, exited, stderr: () => stderr };
  started.push(app);
  return app;
}

// Whatever a failed test left running goes at the end of the file.
after(() => started.forEach((app) => app.child.exitCode === null && app.child.kill("SIGKILL")));


// The first visible window of `app`, once it has one.
function windowOf(X, app) {
  return waitFor(async () => (await X.visibleWindowsOf(app.child.pid))[0], {
    timeout: 20000,
    message: `a window of process ${app.child.pid}`,
  }).catch((error) => {
    throw new Error(`${error.message}\nits standard error:\n${app.stderr()}`);
  });
}

function withinMs(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), ms)));
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

describe("the release executable on a desktop with a session bus", () => {
  const bus = sessionBus();
  const X = x11();
  let first;
  let window;

  before(async () => {
    first = start(releaseExe(), process.env.VELMO_DESKTOP_HOME || (await freshHome()), bus);
    window = await windowOf(X, first);
  });

  test("one window titled Velmo, with the application id as WM_CLASS and the icon set", async () => {
    assert.match(await X.property(window, "_NET_WM_NAME"), /= "Velmo"$/m);
    assert.match(await X.property(window, "WM_CLASS"), new RegExp(`= "${APP_ID}", "${APP_ID}"$`, "m"));
    // xprop draws each icon the property holds (which sizes depends on the
    // icon theme GTK finds them in).
    assert.match(await X.property(window, "_NET_WM_ICON"), /Icon \(\d+ x \d+\)/);
    assert.deepEqual(await X.visibleWindowsOfClass(APP_ID), [window]);
  });

  test("a second start brings the running window to the front and exits with status 0", async () => {
    await X.minimise(window);
    await waitFor(async () => (await X.property(window, "_NET_WM_STATE")).includes("_NET_WM_STATE_HIDDEN"), {
      message: "the window to be minimised",
    });

    const second = start(releaseExe(), first.home, bus);
    assert.equal(await withinMs(second.exited, 10000, "the second start to exit"), 0, second.stderr());
    await waitFor(async () => !(await X.property(window, "_NET_WM_STATE")).includes("_NET_WM_STATE_HIDDEN"), {
      message: "the window to be shown again",
    });
    await waitFor(async () => (await X.activeWindow()) === window, { message: "the window to be the active one" });
    assert.deepEqual(await X.visibleWindowsOfClass(APP_ID), [window], "still exactly one window");
    assert.equal(first.child.exitCode, null, "the first is still running");
  });

  test("SIGTERM closes it with status 0, its database on disk", async () => {
    first.child.kill("SIGTERM");
    assert.equal(await withinMs(first.exited, 5000, "the app to exit"), 0, first.stderr());
    assert.ok((await stat(join(first.home, ".config/Velmo/velmo.db"))).size > 0);
  });
});

describe("test builds on one session bus never hand over to one another", () => {
  const bus = sessionBus();
  const apps = [];

  test("two start side by side, each with its own window, and each closes with status 0", async () => {
    const X = x11();
    for (let i = 0; i < 2; i++) apps.push(start(process.env.VELMO_TEST_EXE, await freshHome(), bus));
    const windows = await Promise.all(apps.map((app) => windowOf(X, app)));
    assert.notEqual(windows[0], windows[1]);
    for (const app of apps) {
      app.child.kill("SIGTERM");
      assert.equal(await withinMs(app.exited, 5000, "the app to exit"), 0, app.stderr());
    }
  });
});

// A headless Weston with XWayland, as a Wayland desktop session: resolves
// the variables a client in that session sees.
function waylandSession() {
  const session = {};
  let weston;
  before(async () => {
    const runtimeDir = await mkdtemp(join(tmpdir(), "velmo-wayland-")); // 0700, as Wayland wants
    weston = spawn(
      "weston",
      ["--backend=headless-backend.so", "--xwayland", "--socket=wayland-velmo", "--width=1920", "--height=1080", "--idle-time=0"],
      { stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, XDG_RUNTIME_DIR: runtimeDir } },
    );
    let log = "";
    weston.on("error", (error) => (log += `could not start weston: ${error.message}\n`));
    weston.stderr.on("data", (chunk) => (log += chunk));
    const display = await waitFor(() => log.match(/xserver listening on display (:\d+)/)?.[1], {
      timeout: 10000,
      message: "Weston's XWayland display",
    }).catch((error) => {
      throw new Error(`${error.message}\nWeston's log:\n${log}`);
    });
    Object.assign(session, { XDG_RUNTIME_DIR: runtimeDir, WAYLAND_DISPLAY: "wayland-velmo", DISPLAY: display });
  });
  after(() => weston?.kill());
  return session;
}

describe("in a Wayland session", () => {
  const session = waylandSession();

  test("without a GDK_BACKEND of the user's the window goes through XWayland and takes the compact size there", async () => {
    // The harness chose x11 for its own display; "" stands for unset here.
    const app = await launchApp({ env: { ...session, GDK_BACKEND: "" } });
    try {
      const X = x11(session.DISPLAY);
      const window = await waitFor(async () => (await X.visibleWindowsOf(app.pid))[0], { message: "an XWayland window" });
      assert.match(await X.property(window, "WM_CLASS"), new RegExp(`"${APP_ID}"`));
      assert.deepEqual(await X.contentSize(window), { width: 1280, height: 720 });
      // Weston's own X window manager keeps no window above others and
      // places windows itself (a desktop's, like the openbox of the other
      // tests, does both); what shows here is that the compact size reaches
      // the X window. Its frame is larger than most, so the content is smaller.
      assert.equal(await callBridge(app.driver, "EnterMiniWindow"), null);
      await waitFor(
        async () => {
          const size = await X.contentSize(window);
          return size.width <= 300 && size.height <= 130;
        },
        { message: "the compact size" },
      );
    } finally {
      assert.equal(await app.quit(), 0);
    }
  });

  test("with GDK_BACKEND=wayland it stays a Wayland client", async () => {
    const app = await launchApp({ env: { ...session, GDK_BACKEND: "wayland" } });
    try {
      assert.equal(await callBridge(app.driver, "GetVersion"), builtVersion);
      assert.deepEqual(await x11(session.DISPLAY).visibleWindowsOf(app.pid), []);
    } finally {
      assert.equal(await app.quit(), 0);
    }
  });
});
