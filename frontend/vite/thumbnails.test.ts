import { describe, expect, it } from "vitest";
import { shrink } from "./thumbnails";

const rgba = (...pixels: number[][]) => new Uint8Array(pixels.flatMap(([r, g, b]) => [r, g, b, 255]));

describe("shrink", () => {
  it("averages each block of pixels into one, opaque", () => {
    // 4x2 to 2x1: the left block is black and white, the right one two reds and two blues.
    const source = {
      width: 4,
      height: 2,
      data: rgba([0, 0, 0], [255, 255, 255], [255, 0, 0], [0, 0, 255], [255, 255, 255], [0, 0, 0], [255, 0, 0], [0, 0, 255]),
    };
    const small = shrink(source, 2);
    expect(small).toMatchObject({ width: 2, height: 1 });
    expect([...small.data]).toEqual([128, 128, 128, 255, 128, 0, 128, 255]);
  });

  it("keeps the aspect ratio of a wallpaper", () => {
    const source = { width: 1920, height: 1080, data: new Uint8Array(1920 * 1080 * 4) };
    expect(shrink(source, 384)).toMatchObject({ width: 384, height: 216 });
  });
});
