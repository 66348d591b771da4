// Two Syncthing daemons (Debian's `syncthing`) that carry one folder between
// two homes, as a user's file sync would. Each listens on 127.0.0.1 only, with
// global and local discovery, relays, NAT traversal, usage reporting, crash
// reports, upgrades and the web interface off, its configuration under the
// given root. stop() ends both, also when starting one of them failed.
import { spawn, execFile } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { join } from "node:path";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

function config({ folder, self, peer }) {
  const device = ({ id, port }) =>
    `<device id="${id}" name="${id.slice(0, 7)}" compression="metadata" introducer="false">` +
    `<address>tcp://127.0.0.1:${port}</address></device>`;
  return `<configuration version="36">
  <folder id="velmo-sync" label="velmo-sync" path="${folder}" type="sendreceive" rescanIntervalS="2"
          fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="${self.id}"></device>
    <device id="${peer.id}"></device>
    <minDiskFree unit="%">0</minDiskFree>
  </folder>
  ${device(self)}
  ${device(peer)}
  <gui enabled="false" tls="false"><address>127.0.0.1:0</address></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:${self.port}</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <crashReportingEnabled>false</crashReportingEnabled>
    <startBrowser>false</startBrowser>
    <reconnectionIntervalS>1</reconnectionIntervalS>
    <minHomeDiskFree unit="%">0</minHomeDiskFree>
  </options>
</configuration>
`;
}

const daemonEnv = { ...process.env, STNOUPGRADE: "1", STNODEFAULTFOLDER: "1", STGUIADDRESS: "" };

/** Starts the pair; `folders` are the two synced folders, made here. */
export async function startSyncthingPair(root, folders) {
  const daemons = [];
  const stop = async () => {
    await Promise.all(
      daemons.map(async (child) => {
        if (child.exitCode !== null || child.signalCode !== null) return;
        child.kill("SIGTERM");
        const exited = new Promise((resolve) => child.once("exit", resolve));
        const killed = setTimeout(() => child.kill("SIGKILL"), 10_000);
        await exited;
        clearTimeout(killed);
      }),
    );
  };
  try {
    const nodes = [];
    for (const [i, folder] of folders.entries()) {
      const home = join(root, `syncthing-${i}`);
      await mkdir(join(folder, ".stfolder"), { recursive: true });
      const { stdout, stderr } = await run("syncthing", ["generate", `--home=${home}`, "--no-default-folder", "--skip-port-probing"], {
        env: daemonEnv,
      });
      const id = /Device ID: (\S+)/.exec(stdout + stderr)?.[1];
      if (!id) throw new Error(`syncthing generate printed no device id:\n${stdout}`);
      nodes.push({ home, folder, id, port: await freePort() });
    }
    for (const [i, node] of nodes.entries()) {
      const peer = nodes[1 - i];
      await writeFile(join(node.home, "config.xml"), config({ folder: node.folder, self: node, peer }));
      const child = spawn(
        "syncthing",
        ["serve", `--home=${node.home}`, "--no-browser", "--no-restart", `--logfile=${join(node.home, "syncthing.log")}`],
        { env: daemonEnv, stdio: "ignore" },
      );
      daemons.push(child);
    }
    // Both up: a daemon that fails at once (a port taken) is reported here.
    await new Promise((resolve) => setTimeout(resolve, 500));
    for (const child of daemons) {
      if (child.exitCode !== null) throw new Error(`syncthing exited at start with status ${child.exitCode}`);
    }
  } catch (error) {
    await stop();
    throw error;
  }
  return { stop };
}

/** Waits for `probe` with the long bound a file sync needs. */
export const waitForSync = (probe, message) => waitFor(probe, { timeout: 60_000, interval: 250, message });
