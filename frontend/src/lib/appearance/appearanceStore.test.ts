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

  it("decodes what it reads: a malformed member falls back on its own", async () => {
    installFakeBackend({
      GetSettings: async () => ({
        background: { kind: 7 },
        shaderConfigs: { mesh: { colors: ["#010203"], speed: "fast" } },
        timerAnimation: "off",
      }),
    });
    await store().hydrate();
    expect(store().background).toEqual(DEFAULT_BACKGROUND);
    expect(store().shaderConfigs.mesh).toEqual({ ...DEFAULT_SHADER_CONFIGS.mesh, colors: ["#010203"] });
    expect(store().timerAnimation).toBe(true);
  });

  it.each([
    ["GetSettings", { GetSettings: async () => Promise.reject("no store") }, { background: DEFAULT_BACKGROUND, customWallpapers: [custom] }],
    ["ListWallpapers", { ListWallpapers: async () => Promise.reject("unreadable") }, { background: { kind: "preset", value: "bonsai" }, customWallpapers: [] }],
    ["GetSettings throwing at once", { GetSettings: () => { throw new TypeError("no bridge"); } }, { background: DEFAULT_BACKGROUND, customWallpapers: [custom] }],
  ])("applies the other answer when %s fails", async (_name, overrides, expected) => {
    installFakeBackend({
      GetSettings: async () => ({ background: { kind: "preset", value: "bonsai" } }),
      ListWallpapers: async () => [custom],
      ...overrides,
    });
    await expect(store().hydrate()).resolves.toBeUndefined();
    expect(store()).toMatchObject({ ...expected, hydrated: true });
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

  it("setShaderConfig lays a partial config over one shader and writes the whole map", async () => {
    const api = installFakeBackend();
    await store().hydrate();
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

describe("shader edits while the stored configs are unknown", () => {
  const storedWarp = { colors: ["#000001", "#000002", "#000003"], speed: 1, scale: 2 };
  const storedMesh = { colors: ["#0a0a0a", "#0b0b0b", "#0c0c0c", "#0d0d0d"], speed: 0.1, scale: 1 };
  const stored = { shaderConfigs: { warp: storedWarp, mesh: storedMesh } };
  const shaderWrites = (api: ReturnType<typeof installFakeBackend>) =>
    vi.mocked(api.SetSetting).mock.calls.filter(([key]) => key === "shaderConfigs").map(([, value]) => JSON.parse(value));
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

  it("after a failed start-up read, an edit reads the stored configs again and writes the edit over them", async () => {
    const api = installFakeBackend({
      GetSettings: vi.fn().mockRejectedValueOnce("busy").mockResolvedValue(stored),
    });
    await store().hydrate();
    expect(store().shaderConfigs.warp).toEqual(DEFAULT_SHADER_CONFIGS.warp);

    store().setShaderConfig("mesh", { speed: 1.5 });
    store().setShaderConfig("mesh", { scale: 2 });
    // Shown at once, written only once the stored map is known.
    expect(store().shaderConfigs.mesh.speed).toBe(1.5);
    expect(shaderWrites(api)).toEqual([]);
    await settle();

    expect(api.GetSettings).toHaveBeenCalledTimes(2);
    const written = { ...DEFAULT_SHADER_CONFIGS, warp: storedWarp, mesh: { ...storedMesh, speed: 1.5, scale: 2 } };
    expect(shaderWrites(api)).toEqual([written]);
    expect(store().shaderConfigs).toEqual(written);

    store().setShaderConfig("warp", { speed: 0 });
    expect(shaderWrites(api)).toEqual([written, { ...written, warp: { ...storedWarp, speed: 0 } }]);
    expect(api.GetSettings).toHaveBeenCalledTimes(2);
  });

  it("writes nothing while the stored configs stay unreadable, and tries again on the next edit", async () => {
    const api = installFakeBackend({ GetSettings: vi.fn(async () => Promise.reject("no store")) });
    await store().hydrate();
    store().setShaderConfig("mesh", { speed: 1.5 });
    await settle();
    store().setShaderConfig("mesh", { speed: 1.75 });
    await settle();
    expect(api.GetSettings).toHaveBeenCalledTimes(3);
    expect(shaderWrites(api)).toEqual([]);
    expect(store().shaderConfigs.mesh.speed).toBe(1.75);
  });

  it("reads once for a burst of edits", async () => {
    let answer!: (settings: typeof stored) => void;
    const api = installFakeBackend({
      GetSettings: vi
        .fn()
        .mockRejectedValueOnce("busy")
        .mockImplementation(() => new Promise((resolve) => (answer = resolve))),
    });
    await store().hydrate();
    for (let speed = 0; speed <= 2; speed += 0.25) store().setShaderConfig("swirl", { speed });
    expect(api.GetSettings).toHaveBeenCalledTimes(2);
    answer(stored);
    await settle();
    expect(shaderWrites(api)).toEqual([{ ...DEFAULT_SHADER_CONFIGS, ...stored.shaderConfigs, swirl: { ...DEFAULT_SHADER_CONFIGS.swirl, speed: 2 } }]);
  });

  it("an edit before start-up has read the configs is written over them when they arrive", async () => {
    let answer!: (settings: typeof stored) => void;
    const api = installFakeBackend({ GetSettings: () => new Promise((resolve) => (answer = resolve)) });
    const hydrating = store().hydrate();
    store().setShaderConfig("warp", { scale: 3 });
    expect(shaderWrites(api)).toEqual([]);
    answer(stored);
    await hydrating;
    expect(shaderWrites(api)).toEqual([{ ...DEFAULT_SHADER_CONFIGS, ...stored.shaderConfigs, warp: { ...storedWarp, scale: 3 } }]);
  });
});
