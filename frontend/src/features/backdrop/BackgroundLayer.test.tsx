import { act, render, screen } from "@/test/render";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { useEffect, useRef } from "react";
import { resetAppearanceStore, useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { PRESET_WALLPAPERS } from "@/lib/appearance/catalogues";
import { installFakeBackend } from "@/test/fakeBackend";
import { quietRenderErrors } from "@/test/quietRenderErrors";
import { BackgroundLayer, shaderBackdrop } from "./BackgroundLayer";
import { WINDOW_SIGHT_EVENT } from "@/lib/useWindowSeen";

const mounts = vi.hoisted(() => ({ count: 0 }));

// jsdom has no WebGL: each library component becomes a probe that shows
// the properties it was given and counts its mounts. Like the library, it
// adds a canvas with a WebGL context when mounted and removes the canvas in
// its own cleanup.
vi.mock("@paper-design/shaders-react", () => {
  const probe = (name: string) =>
    function Probe(props: object) {
      const box = useRef<HTMLDivElement>(null);
      useEffect(() => {
        mounts.count += 1;
        const canvas = document.createElement("canvas");
        box.current!.prepend(canvas);
        canvas.getContext("webgl2");
        return () => canvas.remove();
      }, []);
      return <div ref={box} data-testid={name} data-props={JSON.stringify(props)} />;
    };
  return {
    MeshGradient: probe("mesh-gradient"),
    Warp: probe("warp"),
    Swirl: probe("swirl"),
    GrainGradient: probe("grain-gradient"),
    NeuroNoise: probe("neuro-noise"),
  };
});

const propsOf = (testId: string) => JSON.parse(screen.getByTestId(testId).dataset.props!);
/** Chooses a backdrop and lets its picture decode. */
const choose = (kind: "preset" | "custom" | "shader", value: string) =>
  act(async () => useAppearanceStore.setState({ background: { kind, value } }));
/** What the shell does as the window leaves sight or comes back. */
const reportSight = (seen: boolean) =>
  act(() => {
    window.velmo.windowSeen = seen;
    window.dispatchEvent(new Event(WINDOW_SIGHT_EVENT));
  });

type FakeContext = { lost: boolean };

/** Gives every canvas one fake WebGL 2 context that the lose-context extension can lose. */
function fakeWebGl() {
  const contexts = new Map<HTMLCanvasElement, FakeContext>();
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement, type: string) {
    if (type !== "webgl2") return null;
    if (!contexts.has(this)) contexts.set(this, { lost: false });
    const context = contexts.get(this)!;
    const loseContext = { loseContext: () => void (context.lost = true) };
    return { getExtension: (name: string) => (name === "WEBGL_lose_context" ? loseContext : null) } as never;
  });
  const all = () => [...contexts.values()];
  return { made: () => all().length, live: () => all().filter((c) => !c.lost).length };
}

let gl: ReturnType<typeof fakeWebGl>;

// Loaded once here, the shader module then renders in the same pass as in the app after its first use.
beforeAll(async () => {
  await shaderBackdrop.preload();
});

beforeEach(() => {
  resetAppearanceStore();
  installFakeBackend();
  mounts.count = 0;
  gl = fakeWebGl();
});

describe("BackgroundLayer", () => {
  it("shows a preset image under the overlay, and cross-fades on the same element to one chosen here", async () => {
    render(<BackgroundLayer />);
    await choose("preset", "fog-forest");
    const image = screen.getByTestId("background-image");
    const fogUrl = PRESET_WALLPAPERS.find((w) => w.id === "fog-forest")!.url;
    expect(image.style.backgroundImage).toContain(fogUrl);
    expect(image).toHaveClass("bg-cover", "bg-center");
    // The stored choice replacing the default at start-up is not faded.
    expect(image).not.toHaveClass("duration-500");
    expect(screen.getByTestId("background-overlay")).toHaveClass("absolute", "inset-0", "bg-black/40");
    expect(screen.getByTestId("background-layer")).toHaveClass("fixed", "inset-0", "-z-10");

    await act(async () => useAppearanceStore.getState().setBackground({ kind: "preset", value: "city-rain" }));
    expect(screen.getByTestId("background-image")).toBe(image);
    expect(image).toHaveClass("duration-500");
  });

  it("shows an imported image, and no image at all when its file is gone", async () => {
    useAppearanceStore.setState({ customWallpapers: [{ name: "7.png", url: "data:image/png;base64,AA==" }] });
    render(<BackgroundLayer />);
    await choose("custom", "7.png");
    expect(screen.getByTestId("background-image").style.backgroundImage).toContain(
      "data:image/png;base64,AA==",
    );
    await choose("custom", "gone.png");
    expect(screen.getByTestId("background-image").style.backgroundImage).toBe("");
    expect(screen.getByTestId("background-overlay")).toBeInTheDocument();
  });

  it("keeps drawing the last picture until the next one is decoded, and skips one overtaken", async () => {
    const pending = new Map<string, () => void>();
    vi.spyOn(HTMLImageElement.prototype, "decode").mockImplementation(function (this: HTMLImageElement) {
      return new Promise<void>((resolve) => pending.set(this.src, resolve));
    });
    useAppearanceStore.setState({
      customWallpapers: [
        { name: "big.jpg", url: "app://velmo/wallpapers/big.jpg" },
        { name: "next.jpg", url: "app://velmo/wallpapers/next.jpg" },
      ],
    });
    const fogUrl = PRESET_WALLPAPERS.find((w) => w.id === "fog-forest")!.url;
    useAppearanceStore.setState({ background: { kind: "preset", value: "fog-forest" } });
    render(<BackgroundLayer />);
    const drawn = () => screen.getByTestId("background-image").style.backgroundImage;
    expect(drawn()).toContain(fogUrl);

    await choose("custom", "big.jpg");
    await choose("custom", "next.jpg");
    expect(drawn()).toContain(fogUrl);
    // The overtaken picture decoding late does not take the backdrop back.
    await act(async () => pending.get("app://velmo/wallpapers/big.jpg")!());
    expect(drawn()).toContain(fogUrl);
    await act(async () => pending.get("app://velmo/wallpapers/next.jpg")!());
    expect(drawn()).toContain("next.jpg");
  });

  it.each([
    ["mesh", "mesh-gradient", { colors: ["#5b21b6", "#2563eb", "#0ea5e9", "#f472b6"], speed: 0.3, scale: 1 }],
    ["neuro", "neuro-noise", { colorFront: "#22d3ee", colorMid: "#3b0764", colorBack: "#020617", speed: 0.4, scale: 1 }],
  ])("passes %s its colours, speed and scale", async (id, testId, expected) => {
    render(<BackgroundLayer />);
    await choose("shader", id);
    expect(screen.queryByTestId("background-image")).toBeNull();
    expect(propsOf(testId)).toEqual({ style: { width: "100%", height: "100%" }, minPixelRatio: 1, ...expected });
  });

  it("updates a running shader in place and replaces it for another shader", async () => {
    render(<BackgroundLayer />);
    await choose("shader", "swirl");
    act(() => useAppearanceStore.getState().setShaderConfig("swirl", { speed: 0 }));
    expect(propsOf("swirl").speed).toBe(0);
    expect(mounts.count).toBe(1);
    await choose("shader", "warp");
    expect(screen.queryByTestId("swirl")).toBeNull();
    expect(mounts.count).toBe(2);
  });

  it("stops the shader while the window is out of sight and lets the same one go on", async () => {
    render(<BackgroundLayer />);
    await choose("shader", "mesh");
    reportSight(false);
    expect(propsOf("mesh-gradient").speed).toBe(0);
    // A speed edited meanwhile waits for the window to be seen.
    act(() => useAppearanceStore.getState().setShaderConfig("mesh", { speed: 0.8 }));
    expect(propsOf("mesh-gradient").speed).toBe(0);
    reportSight(true);
    expect(propsOf("mesh-gradient").speed).toBe(0.8);
    // Not mounted again: the library keeps its frame and goes on from it.
    expect(mounts.count).toBe(1);
  });

  it("starts a shader stopped when the window was already out of sight", async () => {
    reportSight(false);
    render(<BackgroundLayer />);
    await choose("shader", "swirl");
    expect(propsOf("swirl").speed).toBe(0);
    reportSight(true);
    expect(propsOf("swirl").speed).toBeGreaterThan(0);
  });

  it.each(["plasma", "constructor"])("draws only the overlay for a shader id it does not know: %s", async (id) => {
    render(<BackgroundLayer />);
    await choose("shader", id);
    expect(screen.getByTestId("background-layer").children).toHaveLength(1);
  });

  it("falls back to the overlay when a backdrop throws, and tries again on the next choice", async () => {
    quietRenderErrors();
    // Only code, not stored data, could put a config without colours here.
    useAppearanceStore.setState({ shaderConfigs: { neuro: { speed: 1, scale: 1 } as never } });
    render(<BackgroundLayer />);
    await choose("shader", "neuro");
    expect(screen.getByTestId("background-layer").children).toHaveLength(1);
    expect(screen.getByTestId("background-overlay")).toBeInTheDocument();
    await choose("preset", "bonsai");
    expect(screen.getByTestId("background-image")).toBeInTheDocument();
  });
});

describe("BackgroundLayer and WebGL contexts", () => {
  it("loses the old shader's context at once on each switch: 50 switches leave one live", async () => {
    render(<BackgroundLayer />);
    const ids = ["mesh", "warp", "swirl", "grain", "neuro"];
    for (let i = 0; i < 50; i++) {
      await choose("shader", ids[i % ids.length]);
      expect(gl.live()).toBe(1);
    }
    expect(gl.made()).toBe(50);
    await choose("preset", "bonsai");
    expect(gl.live()).toBe(0);
  });

  it("loses the context when the whole layer goes, as on a switch to compact mode", async () => {
    useAppearanceStore.setState({ background: { kind: "shader", value: "swirl" } });
    const { unmount } = render(<BackgroundLayer />);
    expect(gl.live()).toBe(1);
    unmount();
    expect(gl.live()).toBe(0);
  });
});
