// A private session bus for the tests of the enclosing describe block.
import { spawn } from "node:child_process";
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { waitFor } from "./wait.mjs";

// A private session bus, as a desktop session has (without activatable
// services, so no accessibility bus outlives it); stopped after the block.
export function sessionBus() {
  const bus = {};
  let daemon;
  before(async () => {
    const dir = await mkdtemp(join(tmpdir(), "velmo-bus-"));
    const config = join(dir, "session.conf");
    await writeFile(
      config,
      `<busconfig>
         <type>session</type>
         <listen>unix:dir=${dir}</listen>
         <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
       </busconfig>`,
    );
    daemon = spawn("dbus-daemon", [`--config-file=${config}`, "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
    let printed = "";
    daemon.on("error", (error) => (printed = `could not start dbus-daemon: ${error.message}`));
    daemon.stdout.on("data", (chunk) => (printed += chunk));
    bus.address = await waitFor(() => printed.includes("\n") && printed.split("\n")[0], { timeout: 5000, message: "the session bus" });
  });
  after(() => daemon?.kill());
  return bus;
}

