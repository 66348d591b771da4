// The release executable's command line, run the way a terminal, a key
// binding or a panel module runs it: `velmo --toggle` against the Velmo
// running on a given session bus.
import { execFile, spawn } from "node:child_process";
import { mkdtemp, readdir, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

// VELMO_RELEASE_EXE picks the release executable (default: velmo beside the
// test build; a bare name is looked up in PATH, as for the installed package).
export const releaseExe = () => process.env.VELMO_RELEASE_EXE || join(dirname(process.env.VELMO_TEST_EXE), "velmo");

export const freshHome = () => mkdtemp(join(tmpdir(), "velmo-home-"));

// The environment of a desktop session with its own home and bus.
export const sessionEnv = (home, bus, extra = {}) => ({
  ...process.env,
  HOME: home,
  XDG_CONFIG_HOME: join(home, ".config"),
  XDG_DATA_HOME: join(home, ".local/share"),
  XDG_CACHE_HOME: join(home, ".cache"),
  DBUS_SESSION_BUS_ADDRESS: bus.address,
  NO_AT_BRIDGE: "1",
  ...extra,
});

// Runs `velmo ...args` to its end (at most `timeout` ms); resolves with its
// exit code and output, never rejects for a non-zero exit.
export function velmo(env, args, { timeout = 30000 } = {}) {
  return new Promise((resolve) => {
    execFile(releaseExe(), args, { env, timeout }, (error, stdout, stderr) => {
      resolve({ code: error ? (error.code ?? error.signal) : 0, stdout, stderr });
    });
  });
}

// `velmo --status --json`, decoded.
export async function statusOf(env) {
  const { code, stdout, stderr } = await velmo(env, ["--status", "--json"]);
  if (code !== 0) throw new Error(`velmo --status --json exited ${code}: ${stderr}`);
  return JSON.parse(stdout);
}

// `velmo --watch`: the lines so far and the promise of its exit code.
export function watch(env, args = []) {
  const child = spawn(releaseExe(), ["--watch", ...args], { env, stdio: ["ignore", "pipe", "pipe"] });
  let out = "";
  child.stdout.on("data", (chunk) => (out += chunk));
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve(signal ?? code)));
  return { lines: () => out.split("\n").filter(Boolean), exited, stop: () => child.kill() };
}

// The process id of the Velmo that owns the application id on the bus.
export async function velmoPid(env) {
  const { stdout } = await new Promise((resolve, reject) =>
    execFile(
      "gdbus",
      ["call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
       "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", "app.velmo.Velmo"],
      { env },
      (error, stdout) => (error ? reject(error) : resolve({ stdout })),
    ),
  );
  return Number(stdout.match(/uint32 (\d+)/)[1]);
}

// The descendants of `pid` whose command name starts with `name`.
export async function descendantsNamed(pid, name) {
  const parents = new Map();
  const names = new Map();
  for (const entry of await readdir("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, "utf8").catch(() => "");
    const match = stat.match(/^\d+ \((.*)\) \S (\d+)/);
    if (!match) continue;
    names.set(Number(entry), match[1]);
    parents.set(Number(entry), Number(match[2]));
  }
  const isBelow = (child) => {
    for (let p = parents.get(child); p; p = parents.get(p)) if (p === pid) return true;
    return false;
  };
  return [...names].filter(([child, comm]) => comm.startsWith(name) && isBelow(child)).map(([child]) => child);
}
