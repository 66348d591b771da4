// Bridge calls timed inside the page of the real app (test build):
//   bench/bridge-calls.sh     (or: e2e/run bench/bridge-calls.mjs)
// - the round trip of sequential GetVersion calls (median, 99th percentile);
// - GetSummary + GetContributions(365) over a million sessions inserted in
//   time order and in random order;
// - ListWallpapers of ten 10 MB pictures against node reading and Base64-
//   encoding the same bytes, with the app's CPU time and peak memory growth.
// The round trip and the wallpapers are also set beside the floor of the same
// transfer in a bare web view (bench/bare-window --echo and --answer), and the
// round trip beside that view answering through a worker thread as Velmo does
// (--echo-threaded).
// Needs the bench build for the database filler (see lib/database-home.mjs).
import { execFile } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdir, mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { launchApp } from "../e2e/lib/app.mjs";
import { homeWithDatabase } from "./lib/database-home.mjs";

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const percentile = (xs, p) => sorted(xs)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];
const median = (xs) => percentile(xs, 50);
const execFileAsync = promisify(execFile);
const ms = (x) => `${x.toFixed(3)} ms`;

// In the page: runs `calls` sequentially `rounds` times; resolves with each
// round's duration in ms.
const TIME_CALLS = `
  const [calls, rounds, done] = arguments;
  (async () => {
    const times = [];
    for (let i = 0; i < rounds; i++) {
      const start = performance.now();
      for (const [method, ...args] of calls) await window.velmo.App[method](...args);
      times.push(performance.now() - start);
    }
    return times;
  })().then(done, (error) => done(String(error)));
`;

// The bare window's figures ("name=VALUE..." lines on its output, each as a
// list of numbers), run in a fresh home on the harness's display.
async function bareFigures(args) {
  const program = process.env.VELMO_BARE_WINDOW;
  if (!program) throw new Error("VELMO_BARE_WINDOW is not set: run through bench/bridge-calls.sh");
  const home = await mkdtemp(join(tmpdir(), "velmo-bench-bare-"));
  const { stdout } = await execFileAsync(program, args, {
    env: { ...process.env, HOME: home },
    timeout: 300_000,
  });
  const figures = {};
  for (const [, name, values] of stdout.matchAll(/^(\w+)=(.*)$/gm)) figures[name] = values.split(" ").map(Number);
  return figures;
}

async function timeCalls(driver, calls, rounds) {
  const times = await driver.executeAsyncScript(TIME_CALLS, calls, rounds);
  if (!Array.isArray(times)) throw new Error(`a call failed: ${times}`);
  return times;
}

// The app process's CPU ticks (user + system) and resident memory in KiB.
async function processFigures(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const status = await readFile(`/proc/${pid}/status`, "utf8");
  const kib = (name) => Number(status.match(new RegExp(`${name}:\\s+(\\d+)`))[1]);
  return { ticks: Number(fields[11]) + Number(fields[12]), rss: kib("VmRSS"), peak: kib("VmHWM") };
}

// Waits, at most a minute, until the app's resident memory holds still:
// within 2 MiB over 3 s. (A large answer's memory rests for a moment when
// the app has handed it over and the page is still parsing it.)
async function settled(pid) {
  const recent = [];
  for (let i = 0; i < 120; i++) {
    recent.push((await processFigures(pid)).rss);
    if (recent.length > 7) recent.shift();
    if (recent.length === 7 && Math.max(...recent) - Math.min(...recent) < 2048) return;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  throw new Error("the app's memory did not settle within a minute");
}

test("bridge round trip", async () => {
  const app = await launchApp();
  try {
    // The page's clock counts whole milliseconds: each sample is the mean of
    // a batch of 100 sequential calls.
    const batch = Array(100).fill(["GetVersion"]);
    await timeCalls(app.driver, batch, 20); // warm up
    const times = (await timeCalls(app.driver, batch, 200)).map((t) => t / batch.length);
    const velmo = { median: median(times), p99: percentile(times, 99) };
    await app.quit();
    const bareRoundTrip = async (mode) => {
      const [middle, p99] = (await bareFigures([mode])).round_trip_ms;
      return { median: middle, p99 };
    };
    const bare = await bareRoundTrip("--echo");
    const threaded = await bareRoundTrip("--echo-threaded");
    console.log(`GetVersion round trip (each sample the mean of ${batch.length} sequential calls, ${times.length} samples):`);
    for (const key of ["median", "p99"])
      console.log(
        `  ${key}: velmo ${ms(velmo[key])}; bare view with the same message ${ms(bare[key])}, ` +
          `ratio ${(velmo[key] / bare[key]).toFixed(2)}; the same answered through a worker thread ` +
          `${ms(threaded[key])}, ratio ${(velmo[key] / threaded[key]).toFixed(2)}`,
      );
    console.log(`  target: median 0.2 ms; velmo's ratio to it ${(velmo.median / 0.2).toFixed(2)}`);
  } finally {
    await app.quit();
  }
});

test("statistics over a million sessions, timed in the page", async () => {
  for (const order of ["time", "random"]) {
    const home = await homeWithDatabase(1_000_000, order);
    const app = await launchApp({ home });
    try {
      const calls = [["GetSummary"], ["GetContributions", 365]];
      const firsts = await timeCalls(app.driver, calls, 3);
      const times = await timeCalls(app.driver, calls, 30);
      console.log(
        `GetSummary + GetContributions(365), 1M sessions in ${order} order: first three ${firsts.map(ms).join(", ")}, ` +
          `then median ${ms(median(times))} (target 10 ms, ratio ${(median(times) / 10).toFixed(2)})`,
      );
    } finally {
      await app.quit();
    }
  }
});

test("ListWallpapers of ten 10 MB pictures against node", async () => {
  const home = await mkdtemp(join(tmpdir(), "velmo-bench-home-"));
  const folder = join(home, ".config", "Velmo", "wallpapers");
  await mkdir(folder, { recursive: true });
  const files = [];
  for (let i = 0; i < 10; i++) {
    files.push(join(folder, `picture-${i}.jpg`));
    await writeFile(files.at(-1), randomBytes(10 * 1024 * 1024));
  }

  const reference = [];
  let answerChars = 0;
  for (let round = 0; round < 3; round++) {
    const start = performance.now();
    answerChars = 0;
    for (const file of files) answerChars += (await readFile(file)).toString("base64").length;
    reference.push(performance.now() - start);
  }

  const app = await launchApp({ home });
  try {
    await timeCalls(app.driver, [["GetVersion"]], 10);
    // The page lists the wallpapers itself as it starts, and that answer is
    // seconds in flight: measured beside it, the calls below would be slower
    // and their peak would start from a baseline that still holds it.
    await settled(app.pid);
    await writeFile(`/proc/${app.pid}/clear_refs`, "5").catch(() => {}); // resets the peak
    const before = await processFigures(app.pid);
    await app.driver.manage().setTimeouts({ script: 300_000 });
    const times = await timeCalls(app.driver, [["ListWallpapers"]], 3);
    const after = await processFigures(app.pid);
    const hz = Number((await execFileAsync("getconf", ["CLK_TCK"])).stdout);
    const answerMiB = answerChars / 1024 / 1024;
    const peakMiB = (after.peak - before.rss) / 1024;
    console.log(
      `ListWallpapers, ten 10 MB files: median ${ms(median(times))}; node read + base64: ${ms(median(reference))}; ` +
        `ratio ${(median(times) / median(reference)).toFixed(1)} (target 2)`,
    );
    console.log(
      `  app process over the 3 calls: CPU ${(((after.ticks - before.ticks) / hz) * 1000).toFixed(0)} ms; ` +
        `peak memory growth ${peakMiB.toFixed(0)} MiB for a ${answerMiB.toFixed(0)} MiB answer ` +
        `(ratio ${(peakMiB / answerMiB).toFixed(2)}, target 2)`,
    );
    await app.quit();
    const bare = await bareFigures(["--answer", String(Math.round(answerMiB))]);
    const [bareTime] = bare.answer_ms;
    const [barePeak] = bare.answer_peak_mib;
    console.log(
      `  floor: a bare web view fetching and parsing a ${Math.round(answerMiB)} MiB answer held in memory: ` +
        `${ms(bareTime)}, velmo's ratio to it ${(median(times) / bareTime).toFixed(2)}; ` +
        `its peak memory beyond the answer it holds rose ${barePeak.toFixed(0)} MiB, velmo's beyond its answer ` +
        `${(peakMiB - answerMiB).toFixed(0)} MiB (ratio ${((peakMiB - answerMiB) / barePeak).toFixed(2)})`,
    );
  } finally {
    await app.quit();
  }
});
