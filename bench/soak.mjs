// A running stopwatch left alone for a while, in the real app (test build):
//   bench/soak.sh [MINUTES]     (default 10; or: SOAK_MINUTES=N e2e/run bench/soak.mjs)
// Prints the web process's memory (proportional set size, from
// /proc/PID/smaps_rollup) once a minute and its growth over the run, against
// the target of 5 MB.
import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { test } from "node:test";
import { promisify } from "node:util";
import { launchApp } from "../e2e/lib/app.mjs";
import { waitFor } from "../e2e/lib/wait.mjs";

const run = promisify(execFile);
const MINUTES = Number(process.env.SOAK_MINUTES ?? 10);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The app's web process: under the sandbox, a grandchild behind bubblewrap.
async function webProcess(appPid) {
  const { stdout } = await run("ps", ["-eo", "pid=,ppid=,args="]);
  const rows = stdout.trim().split("\n").map((line) => line.trim().split(/\s+/, 3));
  const family = new Set([String(appPid)]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [pid, ppid] of rows) {
      if (family.has(ppid) && !family.has(pid)) {
        family.add(pid);
        grew = true;
      }
    }
  }
  const found = rows.find(([pid, , args]) => family.has(pid) && /^\S*\/WebKitWebProcess\b/.test(args));
  if (!found) throw new Error("no web process");
  return Number(found[0]);
}

async function pssKiB(pid) {
  const text = await readFile(`/proc/${pid}/smaps_rollup`, "utf8");
  return Number(text.match(/^Pss:\s+(\d+)/m)[1]);
}

test(`web process memory over ${MINUTES} minutes of a running stopwatch`, { timeout: (MINUTES + 2) * 60_000 }, async () => {
  const app = await launchApp();
  try {
    const { driver } = app;
    await waitFor(() => driver.executeScript(`return !!document.querySelector('[role="timer"]')`));
    await sleep(300);
    await driver.actions().sendKeys(" ").perform();
    const pid = await webProcess(app.pid);
    await sleep(30_000); // past start-up's own allocations
    const start = await pssKiB(pid);
    console.log(`minute 0: ${(start / 1024).toFixed(1)} MiB`);
    let last = start;
    for (let minute = 1; minute <= MINUTES; minute++) {
      await sleep(60_000);
      last = await pssKiB(pid);
      console.log(`minute ${minute}: ${(last / 1024).toFixed(1)} MiB`);
    }
    const growth = (last - start) / 1024;
    console.log(`growth over ${MINUTES} minutes: ${growth.toFixed(1)} MiB (target under 5 MB, ratio ${(growth / 4.77).toFixed(2)})`);
  } finally {
    await app.quit();
  }
});
