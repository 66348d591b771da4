import { act, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useEffect } from "react";
import { BackgroundLayer } from "./BackgroundLayer";
import { resetAppearanceStore, useAppearanceStore } from "./appearanceStore";
import { PRESET_WALLPAPERS } from "./catalogues";
import { installFakeBackend } from "@/test/fakeBackend";

const mounts = vi.hoisted(() => ({ count: 0 }));

// jsdom has no WebGL: each library component becomes a probe that shows
// the properties it was given and counts its mounts.
vi.mock("@paper-design/shaders-react", () => {
  const probe = (name: string) =>
    function Probe(props: object) {
      useEffect(() => {
        mounts.count += 1;
      }, []);
      return <div data-testid={name} data-props={JSON.stringify(props)} />;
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
const choose = (kind: "preset" | "custom" | "shader", value: string) =>
  act(() => useAppearanceStore.setState({ background: { kind, value } }));

beforeEach(() => {
  resetAppearanceStore();
  installFakeBackend();
  mounts.count = 0;
});

describe("BackgroundLayer", () => {
  it("shows a preset image under the overlay and cross-fades on the same element", () => {
    render(<BackgroundLayer />);
    choose("preset", "fog-forest");
    const image = screen.getByTestId("background-image");
    const fogUrl = PRESET_WALLPAPERS.find((w) => w.id === "fog-forest")!.url;
    expect(image.style.backgroundImage).toContain(fogUrl);
    expect(image).toHaveClass("bg-cover", "bg-center", "duration-500");
    expect(screen.getByTestId("background-overlay")).toHaveClass("absolute", "inset-0", "bg-black/40");
    expect(screen.getByTestId("background-layer")).toHaveClass("fixed", "inset-0", "-z-10");

    choose("preset", "city-rain");
    expect(screen.getByTestId("background-image")).toBe(image);
  });

  it("shows an imported image, and no image at all when its file is gone", () => {
    useAppearanceStore.setState({ customWallpapers: [{ name: "7.png", url: "data:image/png;base64,AA==" }] });
    render(<BackgroundLayer />);
    choose("custom", "7.png");
    expect(screen.getByTestId("background-image").style.backgroundImage).toContain(
      "data:image/png;base64,AA==",
    );
    choose("custom", "gone.png");
    expect(screen.getByTestId("background-image").style.backgroundImage).toBe("");
    expect(screen.getByTestId("background-overlay")).toBeInTheDocument();
  });

  it.each([
    ["mesh", "mesh-gradient", { colors: ["#5b21b6", "#2563eb", "#0ea5e9", "#f472b6"], speed: 0.3, scale: 1 }],
    ["neuro", "neuro-noise", { colorFront: "#22d3ee", colorMid: "#3b0764", colorBack: "#020617", speed: 0.4, scale: 1 }],
  ])("passes %s its colours, speed and scale", (id, testId, expected) => {
    render(<BackgroundLayer />);
    choose("shader", id);
    expect(screen.queryByTestId("background-image")).toBeNull();
    expect(propsOf(testId)).toEqual({ style: { width: "100%", height: "100%" }, ...expected });
  });

  it("updates a running shader in place and replaces it for another shader", () => {
    render(<BackgroundLayer />);
    choose("shader", "swirl");
    act(() => useAppearanceStore.getState().setShaderConfig("swirl", { speed: 0 }));
    expect(propsOf("swirl").speed).toBe(0);
    expect(mounts.count).toBe(1);
    choose("shader", "warp");
    expect(screen.queryByTestId("swirl")).toBeNull();
    expect(mounts.count).toBe(2);
  });

  it("draws only the overlay for a shader id it does not know", () => {
    render(<BackgroundLayer />);
    choose("shader", "plasma");
    expect(screen.getByTestId("background-layer").children).toHaveLength(1);
  });
});
