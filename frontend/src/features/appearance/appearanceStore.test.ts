import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { DEFAULT_BACKGROUND, DEFAULT_SHADER_CONFIGS } from "./catalogues";
import { resetAppearanceStore, useAppearanceStore } from "./appearanceStore";

const store = () => useAppearanceStore.getState();
// What a finished start-up load leaves when nothing stored applies.
const HYDRATED_DEFAULTS = {
  background: DEFAULT_BACKGROUND,
  shaderConfigs: DEFAULT_SHADER_CONFIGS,
  timerAnimation: true,
  customWallpapers: [],
  hydrated: true,
};
const custom = { name: "1.png", url: "data:image/png;base64,AA==" };

beforeEach(resetAppearanceStore);

describe("hydrate", () => {
  it("keeps every default on a first start", async () => {
    installFakeBackend();
    await store().hydrate();
    expect(store()).toMatchObject(HYDRATED_DEFAULTS);
  });

  it("applies stored values, merging shader configs per id", async () => {
    const swirl = { colors: ["#000000", "#111111", "#222222"], speed: 1.5, scale: 2 };
    const extra = { colors: ["#ffffff"], speed: 1, scale: 1 };
    installFakeBackend({
      GetSettings: async () => ({
        background: { kind: "shader", value: "swirl" },
        shaderConfigs: { swirl, extra },
        timerAnimation: false,
      }),
      ListWallpapers: async () => [custom],
    });
    await store().hydrate();
    expect(store().background).toEqual({ kind: "shader", value: "swirl" });
    expect(store().shaderConfigs).toEqual({ ...DEFAULT_SHADER_CONFIGS, swirl, extra });
    expect(Object.keys(store().shaderConfigs)).toEqual(["mesh", "warp", "swirl", "grain", "neuro", "extra"]);
    expect(store().timerAnimation).toBe(false);
    expect(store().customWallpapers).toEqual([custom]);
    expect(store().hydrated).toBe(true);
  });

  it("treats null values and a null wallpaper list as absent", async () => {
    installFakeBackend({
      GetSettings: async () => ({ background: null, shaderConfigs: null, timerAnimation: null }),
      ListWallpapers: async () => null as never,
    });
    await store().hydrate();
    expect(store()).toMatchObject(HYDRATED_DEFAULTS);
  });

  it.each([
    ["GetSettings", { GetSettings: async () => Promise.reject("no store") }],
    ["ListWallpapers", { ListWallpapers: async () => Promise.reject("unreadable") }],
  ])("keeps all defaults when %s fails", async (_name, overrides) => {
    installFakeBackend({
      GetSettings: async () => ({ background: { kind: "preset", value: "bonsai" }, timerAnimation: false }),
      ListWallpapers: async () => [custom],
      ...overrides,
    });
    await expect(store().hydrate()).resolves.toBeUndefined();
    expect(store()).toMatchObject({
      background: DEFAULT_BACKGROUND,
      timerAnimation: true,
      customWallpapers: [],
      hydrated: true,
    });
  });

  it("issues both calls before either answers", () => {
    const api = installFakeBackend({
      GetSettings: vi.fn(() => new Promise<never>(() => {})),
      ListWallpapers: vi.fn(() => new Promise<never>(() => {})),
    });
    void store().hydrate();
    expect(api.GetSettings).toHaveBeenCalledOnce();
    expect(api.ListWallpapers).toHaveBeenCalledOnce();
    expect(store().hydrated).toBe(false);
  });
});

describe("setters", () => {
  it("change the state first and write compact JSON in order", () => {
    const api = installFakeBackend();
    store().setBackground({ kind: "custom", value: "1.png" });
    expect(store().background).toEqual({ kind: "custom", value: "1.png" });
    store().setTimerAnimation(false);
    expect(store().timerAnimation).toBe(false);
    expect(vi.mocked(api.SetSetting).mock.calls).toEqual([
      ["background", '{"kind":"custom","value":"1.png"}'],
      ["timerAnimation", "false"],
    ]);
  });

  it("setShaderConfig lays a partial config over one shader and writes the whole map", () => {
    const api = installFakeBackend();
    const before = store().shaderConfigs;
    store().setShaderConfig("warp", { speed: 1.25 });
    const after = store().shaderConfigs;
    expect(after).not.toBe(before);
    expect(after.warp).toEqual({ ...DEFAULT_SHADER_CONFIGS.warp, speed: 1.25 });
    expect(after.mesh).toBe(before.mesh);
    expect(Object.keys(after)).toEqual(["mesh", "warp", "swirl", "grain", "neuro"]);
    expect(api.SetSetting).toHaveBeenCalledWith("shaderConfigs", JSON.stringify(after));
    expect(JSON.parse(vi.mocked(api.SetSetting).mock.calls[0][1]).warp.speed).toBe(1.25);
  });

  it("addWallpaper appends new names and ignores known ones without writing", () => {
    const api = installFakeBackend();
    store().addWallpaper(custom);
    const list = store().customWallpapers;
    store().addWallpaper({ name: custom.name, url: "data:other" });
    expect(store().customWallpapers).toBe(list);
    store().addWallpaper({ name: "2.jpg", url: "data:two" });
    expect(store().customWallpapers.map((w) => w.name)).toEqual(["1.png", "2.jpg"]);
    expect(api.SetSetting).not.toHaveBeenCalled();
  });

  it("a failed write keeps the change in memory", async () => {
    installFakeBackend({ SetSetting: async () => Promise.reject("disk full") });
    store().setTimerAnimation(false);
    await Promise.resolve();
    expect(store().timerAnimation).toBe(false);
  });
});
