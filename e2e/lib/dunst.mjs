// dunst, a real notification server, on the session bus of the enclosing
// describe block and the harness's X display; started before its tests and
// stopped after them.
//   const server = notificationServer(bus);
//   await server.arrived()         every notification so far: [{ summary, body }]
//   await server.pick("Keep going") chooses that button of the one on screen, as a user would
//   await server.openFirst()        clicks the first one on screen (its default action)
import { execFile, spawn } from "node:child_process";
import { chmod, mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);

export function notificationServer(bus) {
  const server = {};
  let daemon;
  let log = "";
  let dir;
  const dunstctl = async (...args) => (await run("dunstctl", args, { env: server.env })).stdout;

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), "velmo-dunst-"));
    // dunst shows a notification's buttons through a dmenu-like program:
    // this one picks the line naming the wanted button.
    const picker = join(dir, "pick");
    await writeFile(picker, `#!/bin/sh\nexec grep -m1 -F "$(cat '${join(dir, "wanted")}')"\n`);
    await chmod(picker, 0o755);
    const config = join(dir, "dunstrc");
    await writeFile(
      config,
      `[global]\n    dmenu = ${picker}\n    history_length = 100\n[urgency_low]\n    timeout = 0\n` +
        `[urgency_normal]\n    timeout = 0\n[urgency_critical]\n    timeout = 0\n`,
    );
    server.env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
    daemon = spawn("dunst", ["-config", config], { env: server.env, stdio: ["ignore", "pipe", "pipe"] });
    daemon.on("error", (error) => (log += `could not start dunst: ${error.message}\n`));
    daemon.stdout.on("data", (chunk) => (log += chunk));
    daemon.stderr.on("data", (chunk) => (log += chunk));
    await waitFor(() => dunstctl("is-paused").then((answer) => answer.trim() === "false"), {
      timeout: 10000,
      message: "dunst on the bus",
    }).catch((error) => {
      throw new Error(`${error.message}\n${log}`);
    });
  });
  after(() => daemon?.kill());

  // Those on screen go to the history first: it holds every one that closed.
  server.arrived = async () => {
    await dunstctl("close-all");
    const history = JSON.parse(await dunstctl("history")).data[0];
    return history.map((n) => ({ summary: n.summary.data, body: n.body.data })).reverse();
  };
  server.onScreen = async () => Number((await dunstctl("count", "displayed")).trim());
  server.pick = async (button) => {
    await writeFile(join(dir, "wanted"), button);
    await dunstctl("context");
  };
  server.openFirst = () => dunstctl("action", "0");
  server.log = () => log;
  return server;
}
