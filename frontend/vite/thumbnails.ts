import { readFile } from "node:fs/promises";
import { basename } from "node:path";
import jpeg from "jpeg-js";
import type { Plugin } from "vite";

const QUERY = "?thumbnail";
// Twice a settings tile's width, for sharp tiles on 2x screens.
const THUMBNAIL_WIDTH = 384;
const QUALITY = 80;

type Picture = { width: number; height: number; data: Uint8Array };

/** Averages each block of source pixels into one: a clean reduction for whole factors. */
export function shrink(source: Picture, width: number): Picture {
  const factor = source.width / width;
  const height = Math.round(source.height / factor);
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const top = Math.floor(y * factor);
    const bottom = Math.max(top + 1, Math.floor((y + 1) * factor));
    for (let x = 0; x < width; x++) {
      const left = Math.floor(x * factor);
      const right = Math.max(left + 1, Math.floor((x + 1) * factor));
      const sum = [0, 0, 0];
      for (let sy = top; sy < bottom; sy++) {
        for (let sx = left; sx < right; sx++) {
          const at = (sy * source.width + sx) * 4;
          for (let c = 0; c < 3; c++) sum[c] += source.data[at + c];
        }
      }
      const count = (bottom - top) * (right - left);
      const at = (y * width + x) * 4;
      for (let c = 0; c < 3; c++) data[at + c] = Math.round(sum[c] / count);
      data[at + 3] = 255;
    }
  }
  return { width, height, data };
}

/**
 * `import url from "./picture.jpg?thumbnail"` gives the address of a small
 * copy of the JPEG made at build time, so a grid of choices decodes small
 * pictures rather than full-size wallpapers.
 */
export function thumbnails(): Plugin {
  let building = false;
  return {
    name: "velmo-thumbnails",
    // Before the built-in asset handling, which would serve the full picture.
    enforce: "pre",
    configResolved(config) {
      building = config.command === "build";
    },
    resolveId(source, importer) {
      if (!source.endsWith(QUERY)) return null;
      return this.resolve(source.slice(0, -QUERY.length), importer).then((resolved) =>
        resolved ? resolved.id + QUERY : null,
      );
    },
    async load(id) {
      if (!id.endsWith(QUERY)) return null;
      const file = id.slice(0, -QUERY.length);
      this.addWatchFile(file);
      const picture = jpeg.decode(await readFile(file), { useTArray: true });
      const small = jpeg.encode(shrink(picture, THUMBNAIL_WIDTH), QUALITY).data;
      if (!building) return `export default ${JSON.stringify(`data:image/jpeg;base64,${small.toString("base64")}`)};`;
      const reference = this.emitFile({
        type: "asset",
        name: basename(file).replace(/\.jpe?g$/i, "-thumbnail.jpg"),
        source: small,
      });
      return `export default import.meta.ROLLUP_FILE_URL_${reference};`;
    },
  };
}
