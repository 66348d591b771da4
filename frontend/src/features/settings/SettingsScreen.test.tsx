import { act, fireEvent, render, screen, within } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { Toaster } from "sonner";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { resetAppearanceStore, useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { DEFAULT_SHADER_CONFIGS } from "@/lib/appearance/catalogues";
import { installFakeBackend } from "@/test/fakeBackend";
import { SettingsScreen } from "./SettingsScreen";

beforeAll(() => {
  // The slider primitive measures its thumb; jsdom has no layout.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

beforeEach(resetAppearanceStore);
// Toasts live in a page-wide list; a new host would show the last test's.

const state = () => useAppearanceStore.getState();
const picture = { name: "1734260000000000000.png", url: "app://velmo/wallpapers/1734260000000000000.png" };

function renderScreen(overrides: Parameters<typeof installFakeBackend>[0] = {}) {
  const api = installFakeBackend(overrides);
  render(
    <>
      <SettingsScreen />
      <Toaster />
    </>,
  );
  return { api, user: userEvent.setup() };
}

const tileOf = (name: string) => {
  const image = screen.queryByRole("img", { name });
  return image ? image.closest("button")! : screen.getByRole("button", { name });
};

describe("SettingsScreen backgrounds", () => {
  it("lists presets, imported images and shaders, and selects the clicked one", async () => {
    useAppearanceStore.setState({ customWallpapers: [picture] });
    const { api, user } = renderScreen();
    const images = screen.getAllByRole("img").map((img) => img.getAttribute("alt"));
    expect(images).toEqual([
      "Lofi Café", "Fantasy Lake", "City Rain", "Sunset Forest",
      "Anime Room", "Bonsai", "Study Table", "Fog Forest", "Custom",
    ]);
    expect(tileOf("Lofi Café")).toHaveAttribute("aria-pressed", "true");
    expect(tileOf("Lofi Café")).toHaveClass("border-white");

    await user.click(tileOf("Bonsai"));
    expect(tileOf("Bonsai")).toHaveAttribute("aria-pressed", "true");
    expect(tileOf("Lofi Café")).toHaveClass("border-transparent");
    await user.click(tileOf("Custom"));
    expect(state().background).toEqual({ kind: "custom", value: picture.name });
    // Clicking the active tile writes the same choice again.
    await user.click(tileOf("Custom"));
    expect(vi.mocked(api.SetSetting).mock.calls.map((c) => c[1])).toEqual([
      '{"kind":"preset","value":"bonsai"}',
      `{"kind":"custom","value":"${picture.name}"}`,
      `{"kind":"custom","value":"${picture.name}"}`,
    ]);
  });

  it("shows imported pictures by their thumbnail, and a placeholder for one that cannot be read", () => {
    const broken = { name: "2.jpg", url: "app://velmo/wallpapers/2.jpg" };
    useAppearanceStore.setState({ customWallpapers: [picture, broken] });
    renderScreen();
    const [good, bad] = screen.getAllByRole("img", { name: "Custom" });
    expect(good).toHaveAttribute("src", `${picture.url}?thumb=1`);
    fireEvent.error(bad);
    const tiles = screen.getAllByRole("img", { name: "Custom" });
    expect(tiles.map((tile) => tile.tagName)).toEqual(["IMG", "DIV"]);
    expect(tiles[1].closest("button")).toBeEnabled();
  });

  it("shows the shader editor only while a shader is the background", async () => {
    const { user } = renderScreen();
    expect(screen.queryByText("Colors")).toBeNull();
    await user.click(tileOf("Warp"));
    expect(screen.getAllByLabelText(/^Color \d$/)).toHaveLength(3);
    await user.click(tileOf("Mesh Gradient"));
    expect(screen.getAllByLabelText(/^Color \d$/)).toHaveLength(4);
    await user.click(tileOf("Fog Forest"));
    expect(screen.queryByText("Colors")).toBeNull();
  });
});

describe("SettingsScreen import", () => {
  it("adds, selects and announces an imported image, replacing the shader editor", async () => {
    useAppearanceStore.setState({ background: { kind: "shader", value: "swirl" } });
    const { user } = renderScreen({ ImportWallpaper: async () => picture });
    await user.click(screen.getByRole("button", { name: "Import image" }));
    expect(await screen.findByText("Background imported")).toBeInTheDocument();
    expect(tileOf("Custom")).toHaveAttribute("aria-pressed", "true");
    expect(state().background).toEqual({ kind: "custom", value: picture.name });
    expect(screen.queryByText("Colors")).toBeNull();
  });

  it("does nothing when the dialog is cancelled", async () => {
    const { api, user } = renderScreen({ ImportWallpaper: vi.fn(async () => ({ name: "", url: "" })) });
    await user.click(screen.getByRole("button", { name: "Import image" }));
    await vi.waitFor(() => expect(api.ImportWallpaper).toHaveBeenCalled());
    expect(state().customWallpapers).toEqual([]);
    expect(api.SetSetting).not.toHaveBeenCalled();
    expect(screen.queryByText(/Background imported|Could not import image/)).toBeNull();
  });

  it("reports a failed import and keeps the state", async () => {
    const { api, user } = renderScreen({ ImportWallpaper: async () => Promise.reject("unsupported image") });
    await user.click(screen.getByRole("button", { name: "Import image" }));
    expect(await screen.findByText("Could not import image")).toBeInTheDocument();
    expect(state().customWallpapers).toEqual([]);
    expect(state().background).toEqual({ kind: "preset", value: "lofi-cafe" });
    expect(api.SetSetting).not.toHaveBeenCalled();
  });
});

describe("ShaderEditor", () => {
  it("draws a stored config that has no colours and a text speed with the shader's defaults", async () => {
    renderScreen({
      GetSettings: async () => ({ background: { kind: "shader", value: "mesh" }, shaderConfigs: { mesh: { speed: "fast", scale: 2 } } }),
    });
    await act(() => state().hydrate());
    const colors = screen.getAllByLabelText(/^Color \d$/) as HTMLInputElement[];
    expect(colors.map((input) => input.value)).toEqual(DEFAULT_SHADER_CONFIGS.mesh.colors);
    expect(screen.getByRole("slider", { name: "Speed" })).toHaveAttribute(
      "aria-valuenow",
      String(DEFAULT_SHADER_CONFIGS.mesh.speed),
    );
    expect(screen.getByRole("slider", { name: "Scale" })).toHaveAttribute("aria-valuenow", "2");
  });

  it("changes one colour and keeps colours beyond the shown ones", () => {
    const stored = ["#000001", "#000002", "#000003", "#000004", "#000005"];
    useAppearanceStore.setState({
      background: { kind: "shader", value: "mesh" },
      shaderConfigs: { ...DEFAULT_SHADER_CONFIGS, mesh: { colors: stored, speed: 0.3, scale: 1 } },
    });
    renderScreen();
    expect(screen.getAllByLabelText(/^Color \d$/)).toHaveLength(4);
    fireEvent.input(screen.getByLabelText("Color 2"), { target: { value: "#abcdef" } });
    expect(state().shaderConfigs.mesh.colors).toEqual(["#000001", "#abcdef", "#000003", "#000004", "#000005"]);
  });

  it("drives speed and scale to their ends and resets to the defaults", async () => {
    useAppearanceStore.setState({ background: { kind: "shader", value: "grain" } });
    const { user } = renderScreen();
    const [speed, scale] = screen.getAllByRole("slider");
    const row = (slider: HTMLElement) => slider.closest(".space-y-2") as HTMLElement;

    act(() => speed.focus());
    await user.keyboard("{End}");
    expect(within(row(speed)).getByText("2.00")).toBeInTheDocument();
    await user.keyboard("{Home}");
    expect(within(row(speed)).getByText("0.00")).toBeInTheDocument();
    act(() => scale.focus());
    await user.keyboard("{Home}");
    expect(within(row(scale)).getByText("0.20")).toBeInTheDocument();
    await user.keyboard("{End}");
    expect(within(row(scale)).getByText("3.00")).toBeInTheDocument();
    fireEvent.input(screen.getByLabelText("Color 1"), { target: { value: "#ffffff" } });

    await user.click(screen.getByRole("button", { name: "Reset to defaults" }));
    expect(state().shaderConfigs.grain).toEqual(DEFAULT_SHADER_CONFIGS.grain);
    expect(within(row(speed)).getByText("0.40")).toBeInTheDocument();
    expect(within(row(scale)).getByText("1.00")).toBeInTheDocument();
  });
});

describe("SettingsScreen timer and footer", () => {
  it("switches the digit animation and names the version", async () => {
    const { api, user } = renderScreen();
    const toggle = screen.getByRole("switch", { name: "Digit animation" });
    expect(toggle).toBeChecked();
    await user.click(toggle);
    expect(toggle).not.toBeChecked();
    expect(api.SetSetting).toHaveBeenLastCalledWith("timerAnimation", "false");
    expect(await screen.findByText("Velmo v1.0.0")).toBeInTheDocument();
  });

  it("reads just Velmo when the version is unavailable", async () => {
    const { api } = renderScreen({ GetVersion: vi.fn(async () => Promise.reject("no version")) });
    await vi.waitFor(() => expect(api.GetVersion).toHaveBeenCalled());
    await Promise.resolve();
    expect(screen.getByText("Velmo")).toBeInTheDocument();
  });
});
