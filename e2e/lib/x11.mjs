// What the X server and the window manager say about the app's window, for
// geometry checks, and real pointer input through xdotool. Needs the display
// that e2e/run exports.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);

async function output(command, ...args) {
  return (await run(command, args)).stdout;
}

// The X id of the app's top-level window, found by its process id.
export async function windowId(app) {
  const ids = (await output("xdotool", "search", "--onlyvisible", "--pid", String(app.pid)).catch(() => ""))
    .split(/\s+/)
    .filter(Boolean);
  if (ids.length === 0) throw new Error(`no visible window of process ${app.pid}`);
  return ids[0];
}

function numbersOf(text) {
  return (text.match(/-?\d+/g) ?? []).map(Number);
}

// The outer frame (title bar and borders included) in screen coordinates:
// { x, y, width, height }.
export async function windowFrame(app) {
  const id = await windowId(app);
  const info = await output("xwininfo", "-id", id);
  const field = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
  const [left = 0, right = 0, top = 0, bottom = 0] = numbersOf(
    await output("xprop", "-id", id, "_NET_FRAME_EXTENTS").catch(() => ""),
  );
  return {
    x: field("Absolute upper-left X") - left,
    y: field("Absolute upper-left Y") - top,
    width: field("Width") + left + right,
    height: field("Height") + top + bottom,
  };
}

// The inner (content) area in screen coordinates: where the page is drawn.
export async function windowContent(app) {
  const info = await output("xwininfo", "-id", await windowId(app));
  const field = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
  return { x: field("Absolute upper-left X"), y: field("Absolute upper-left Y"), width: field("Width"), height: field("Height") };
}

// The window manager's states for the window, e.g. "_NET_WM_STATE_ABOVE".
export async function windowStates(app) {
  const text = await output("xprop", "-id", await windowId(app), "_NET_WM_STATE").catch(() => "");
  return text.match(/_NET_WM_STATE_\w+/g) ?? [];
}

// Waits until the outer frame satisfies `wanted`. A timeout names the last
// frame and window states seen, since the window manager's answer is the clue.
export async function waitForFrame(app, wanted, message) {
  let frame;
  try {
    return await waitFor(
      async () => {
        frame = await windowFrame(app);
        return wanted(frame) && frame;
      },
      { message },
    );
  } catch (error) {
    const states = (await windowStates(app)).join(" ") || "none";
    throw new Error(`${error.message}; last frame ${JSON.stringify(frame)}, states: ${states}`);
  }
}

// The screen's work area (the screen less panels): { x, y, width, height }.
export async function workArea() {
  const [x, y, width, height] = numbersOf((await output("xprop", "-root", "_NET_WORKAREA")).split("=")[1] ?? "");
  return { x, y, width, height };
}

export async function screenSize() {
  const info = await output("xwininfo", "-root");
  const field = (name) => Number(info.match(new RegExp(`${name}:\\s+(\\d+)`))[1]);
  return { width: field("Width"), height: field("Height") };
}

// A real press with the primary button at `from`, a move to `to` in a few
// steps, and the release (screen coordinates).
export async function dragPointer(from, to, steps = 5) {
  await run("xdotool", ["mousemove", String(from.x), String(from.y)]);
  await run("xdotool", ["mousedown", "1"]);
  await new Promise((resolve) => setTimeout(resolve, 150));
  for (let i = 1; i <= steps; i++) {
    const x = Math.round(from.x + ((to.x - from.x) * i) / steps);
    const y = Math.round(from.y + ((to.y - from.y) * i) / steps);
    await run("xdotool", ["mousemove", String(x), String(y)]);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await run("xdotool", ["mouseup", "1"]);
}

// A double click at a screen point, e.g. on a title bar, which openbox
// answers by toggling the maximised state.
export async function doubleClick(point) {
  await run("xdotool", ["mousemove", String(point.x), String(point.y), "click", "--repeat", "2", "--delay", "80", "1"]);
}

// Keys typed into whichever window has the focus, e.g. "Return", "ctrl+l".
export async function pressKeys(...keys) {
  await run("xdotool", ["key", "--delay", "50", ...keys]);
}

// A PNG of the whole screen (window frame included), for looking at by eye.
export async function screenshot(path) {
  await run("import", ["-window", "root", path]);
}

// The title the window manager shows for the window.
export async function windowTitle(app) {
  const text = await output("xprop", "-id", await windowId(app), "_NET_WM_NAME");
  return JSON.parse(text.slice(text.indexOf("=") + 1).trim());
}

// The X id of a visible window whose title matches `pattern` (a regular
// expression for xdotool), or null; e.g. the open-file dialog's.
export async function findWindowByTitle(pattern) {
  const ids = await output("xdotool", "search", "--onlyvisible", "--name", pattern).catch(() => "");
  return ids.split(/\s+/).find(Boolean) ?? null;
}

// Resizes the window's content area from outside, as a user dragging its
// border would.
export async function resizeWindow(app, width, height) {
  await run("xdotool", ["windowsize", await windowId(app), String(width), String(height)]);
}
