// A running stopwatch left alone for a while, in the real app (test build):
//   bench/soak.sh [MINUTES]     (default 10; or: SOAK_MINUTES=N e2e/run bench/soak.mjs)
// Prints the web process's memory (proportional set size, from
// /proc/PID/smaps_rollup) once a minute and its growth over the run, against
// the target of 5 MB: from the first to the last sample, and as the trend of
// a least-squares line through a sample every 15 s, which a garbage
// collection landing just before or after one sample does not sway.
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

// The slope of the least-squares line through [x, y] points.
function trend(points) {
  const mean = (f) => points.reduce((sum, p) => sum + f(p), 0) / points.length;
  const mx = mean(([x]) => x);
  const my = mean(([, y]) => y);
  return mean(([x, y]) => (x - mx) * (y - my)) / mean(([x]) => (x - mx) ** 2);
}

test(`web process memory over ${MINUTES} minutes of a running stopwatch`, { timeout: (MINUTES + 2) * 60_000 }, async () => {
  // As `velmo` starts the window (src/launcher/malloc_tuning.cpp).
  const app = await launchApp({ env: { GLIBC_TUNABLES: "glibc.malloc.mmap_threshold=131072" } });
  try {
    const { driver } = app;
    await waitFor(() => driver.executeScript(`return !!document.querySelector('[role="timer"]')`));
    await sleep(300);
    await driver.actions().sendKeys(" ").perform();
    const pid = await webProcess(app.pid);
    await sleep(30_000); // past start-up's own allocations
    const samples = []; // [seconds since the first, KiB]
    const began = Date.now();
    const sample = async () => samples.push([(Date.now() - began) / 1000, await pssKiB(pid)]);
    await sample();
    console.log(`minute 0: ${(samples[0][1] / 1024).toFixed(1)} MiB`);
    for (let minute = 1; minute <= MINUTES; minute++) {
      for (let quarter = 0; quarter < 4; quarter++) {
        await sleep(15_000);
        await sample();
      }
      console.log(`minute ${minute}: ${(samples.at(-1)[1] / 1024).toFixed(1)} MiB`);
    }
    const report = (what, mib) =>
      console.log(`${what}: ${mib.toFixed(1)} MiB (target under 5 MB, ratio ${(mib / 4.77).toFixed(2)})`);
    report(`growth over ${MINUTES} minutes, first to last sample`, (samples.at(-1)[1] - samples[0][1]) / 1024);
    report(`growth over ${MINUTES} minutes, least-squares trend of ${samples.length} samples`, (trend(samples) * MINUTES * 60) / 1024);
  } finally {
    await app.quit();
  }
});
