// A home folder whose Velmo media folder holds the ten camera-sized pictures
// of lib/camera-pictures.sh (made once, about 10 MB each).
import { execFile } from "node:child_process";
import { copyFile, link, mkdir, mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const maker = join(dirname(fileURLToPath(import.meta.url)), "camera-pictures.sh");

export const PICTURE_COUNT = 10;

export async function homeWithPictures() {
  const { stdout } = await run(maker, { timeout: 600_000 });
  const pictures = stdout.trim();
  const home = await mkdtemp(join(tmpdir(), "velmo-bench-home-"));
  const media = join(home, ".config", "Velmo", "wallpapers");
  await mkdir(media, { recursive: true });
  for (let i = 0; i < PICTURE_COUNT; i++) {
    const name = `picture-${i}.jpg`;
    // A link where the folders share a file system: the app only reads them.
    await link(join(pictures, name), join(media, name)).catch(() => copyFile(join(pictures, name), join(media, name)));
  }
  return home;
}
