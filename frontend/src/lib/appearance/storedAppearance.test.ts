import { describe, expect, it } from "vitest";
import { DEFAULT_BACKGROUND, DEFAULT_SHADER_CONFIGS } from "./catalogues";
import { readStoredAppearance, readWallpapers } from "./storedAppearance";

const { mesh, neuro } = DEFAULT_SHADER_CONFIGS;
const read = (settings: unknown) => readStoredAppearance(settings);

describe("readStoredAppearance", () => {
  it.each([
    ["nothing stored", {}],
    ["no settings object at all", null],
    ["a list for settings", [1, 2]],
  ])("gives every default for %s", (_, settings) => {
    expect(read(settings)).toEqual({
      background: DEFAULT_BACKGROUND,
      shaderConfigs: DEFAULT_SHADER_CONFIGS,
      timerAnimation: true,
    });
  });

  it.each([
    ["a number kind", { kind: 7 }],
    ["an unknown kind", { kind: "video", value: "a.mp4" }],
    ["a missing value", { kind: "preset" }],
    ["a number value", { kind: "shader", value: 3 }],
    ["a text", "lofi-cafe"],
    ["a list", ["shader", "mesh"]],
  ])("replaces a background with %s by the default", (_, background) => {
    expect(read({ background }).background).toEqual(DEFAULT_BACKGROUND);
  });

  it("keeps a well-formed background, also with a value nothing draws, and drops extra members", () => {
    expect(read({ background: { kind: "shader", value: "plasma", x: 1 } }).background).toEqual({
      kind: "shader",
      value: "plasma",
    });
  });

  it.each([
    ["false", false, false],
    ["a text", "no", true],
    ["a number", 0, true],
  ])("reads a digit-animation switch of %s", (_, timerAnimation, expected) => {
    expect(read({ timerAnimation }).timerAnimation).toBe(expected);
  });

  it.each([
    ["a text speed keeps the stored colours and scale", { mesh: { colors: ["#111111"], speed: "fast", scale: 2 } }, { colors: ["#111111"], speed: mesh.speed, scale: 2 }],
    ["missing colours take the shader's own", { mesh: { speed: 1, scale: 1.5 } }, { colors: mesh.colors, speed: 1, scale: 1.5 }],
    ["colours with a non-text entry take the shader's own", { mesh: { colors: ["#111111", 5], speed: 1, scale: 1 } }, { ...mesh, speed: 1 }],
    ["a config that is not an object is the default", { mesh: "fast" }, mesh],
  ])("member by member: %s", (_, shaderConfigs, expectedMesh) => {
    const configs = read({ shaderConfigs }).shaderConfigs;
    expect(configs.mesh).toEqual(expectedMesh);
    expect(configs.neuro).toEqual(neuro);
  });

  it("keeps ids it does not know, with an empty colour list where none is stored", () => {
    const configs = read({ shaderConfigs: { plasma: { speed: 2 }, old: { colors: ["#abcdef"], speed: 1, scale: 1 } } }).shaderConfigs;
    expect(configs.plasma).toEqual({ colors: [], speed: 2, scale: 1 });
    expect(configs.old).toEqual({ colors: ["#abcdef"], speed: 1, scale: 1 });
    expect(Object.keys(configs)).toEqual(["mesh", "warp", "swirl", "grain", "neuro", "plasma", "old"]);
  });

  it.each([
    ["a list", [1, 2]],
    ["a text", "mesh"],
    ["a number", 4],
  ])("treats shader configs that are %s as none stored", (_, shaderConfigs) => {
    expect(read({ shaderConfigs }).shaderConfigs).toEqual(DEFAULT_SHADER_CONFIGS);
  });

  it("reads ids named like object properties as plain entries", () => {
    const settings = JSON.parse('{"shaderConfigs": {"__proto__": {"speed": 1}, "constructor": 5}}');
    const configs = read(settings).shaderConfigs;
    expect(Object.getPrototypeOf(configs)).toBe(Object.prototype);
    expect(Object.getOwnPropertyDescriptor(configs, "__proto__")?.value).toEqual({ colors: [], speed: 1, scale: 1 });
    expect(configs.constructor).toEqual({ colors: [], speed: 0.4, scale: 1 });
  });
});

describe("readWallpapers", () => {
  it("keeps the entries with a text name and address", () => {
    const good = { name: "1.png", url: "data:image/png;base64,AA==" };
    expect(readWallpapers([good, { name: 2, url: "x" }, null, "3.png", { name: "4.png" }])).toEqual([good]);
    expect(readWallpapers(null)).toEqual([]);
    expect(readWallpapers({ name: "1.png" })).toEqual([]);
  });
});
