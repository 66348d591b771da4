// A home folder whose Velmo database is already filled with sessions, made
// by the bench build's filler (cmake --preset bench && cmake --build --preset
// bench); VELMO_FILL_SESSIONS overrides its path.
import { execFile } from "node:child_process";
import { mkdir, mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const filler = process.env.VELMO_FILL_SESSIONS ?? join(root, "build/bench/bench/velmo_fill_sessions");

/** `order`: "time" or "random", the order the rows are inserted in. */
export async function homeWithDatabase(sessions, order = "time") {
  const home = await mkdtemp(join(tmpdir(), "velmo-bench-home-"));
  const dataDir = join(home, ".config", "Velmo");
  await mkdir(dataDir, { recursive: true });
  await run(filler, [join(dataDir, "velmo.db"), String(sessions), order]);
  return home;
}
