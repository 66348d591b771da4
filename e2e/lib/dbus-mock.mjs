// A fake D-Bus service from a python-dbusmock template in e2e/dbus-mocks,
// on the session bus of `env`, for the tests of the enclosing describe block.
import { execFile, spawn } from "node:child_process";
import { join } from "node:path";
import { after, before } from "node:test";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);
const mocks = join(import.meta.dirname, "../dbus-mocks");
// Debian's Python, where python3-dbusmock is installed.
export const python = "/usr/bin/python3";

async function hasOwner(env, name) {
  const { stdout } = await run(
    "gdbus",
    ["call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
     "--method", "org.freedesktop.DBus.NameHasOwner", name],
    { env },
  );
  return stdout.includes("true");
}

// `env()` gives the environment once the bus is up; `name` is the template's bus name.
export function dbusMock(env, template, name) {
  let mock;
  let log = "";
  before(async () => {
    mock = spawn(python, ["-m", "dbusmock", "--session", "--template", join(mocks, template)], {
      env: env(),
      stdio: ["ignore", "pipe", "pipe"],
    });
    mock.stdout.on("data", (chunk) => (log += chunk));
    mock.stderr.on("data", (chunk) => (log += chunk));
    await waitFor(() => hasOwner(env(), name), { timeout: 10000, message: `${name} on the bus` }).catch((error) => {
      throw new Error(`${error.message}\n${log}`);
    });
  });
  after(() => mock?.kill());
  return { log: () => log };
}

// Runs a helper script from e2e/dbus-mocks against the bus of `env`.
export async function mockHelper(env, script, ...args) {
  return (await run(python, [join(mocks, script), ...args], { env })).stdout;
}
