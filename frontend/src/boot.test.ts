import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The page's script, as the entry loads it: counted, never run.
const pageRuns = vi.fn();

let frames: FrameRequestCallback[];
let listeners: [string, EventListenerOrEventListenerObject][];

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
}

/** Runs the entry afresh, as a new page would, and lets its imports settle. */
async function boot() {
  vi.resetModules();
  vi.doMock("./main", () => {
    pageRuns();
    return {};
  });
  await import("./boot");
  await vi.dynamicImportSettled();
}

beforeEach(() => {
  vi.useFakeTimers();
  pageRuns.mockClear();
  frames = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frames.push(callback));
  listeners = [];
  const add = document.addEventListener.bind(document);
  vi.spyOn(document, "addEventListener").mockImplementation((type, listener, options) => {
    listeners.push([type, listener]);
    add(type, listener, options);
  });
});

afterEach(() => {
  // Each entry run leaves its listener on the one document the tests share.
  for (const [type, listener] of listeners) document.removeEventListener(type, listener);
  Reflect.deleteProperty(document, "visibilityState");
  vi.useRealTimers();
});

describe("the page's entry", () => {
  it("in a shown window, loads the page's script only after the first frame is up", async () => {
    setVisibility("visible");
    await boot();
    expect(pageRuns).not.toHaveBeenCalled();

    frames.forEach((frame) => frame(0));
    expect(pageRuns).not.toHaveBeenCalled();
    vi.runAllTimers();
    await vi.dynamicImportSettled();
    expect(pageRuns).toHaveBeenCalledOnce();
  });

  it("in a window started hidden, loads it at once: no frame will come", async () => {
    setVisibility("hidden");
    await boot();
    expect(pageRuns).toHaveBeenCalledOnce();
  });

  it("in a window hidden before its first frame, loads it when the window is hidden", async () => {
    setVisibility("visible");
    await boot();
    setVisibility("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    await vi.dynamicImportSettled();
    expect(pageRuns).toHaveBeenCalledOnce();
    expect(frames).toHaveLength(1); // the frame that never came
  });
});
