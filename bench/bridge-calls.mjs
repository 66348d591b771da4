// Bridge calls timed inside the page of the real app (test build):
//   bench/bridge-calls.sh     (or: e2e/run bench/bridge-calls.mjs)
// - the round trip of sequential GetVersion calls (median, 99th percentile);
// - GetSummary + GetContributions(365) over a million sessions inserted in
//   time order and in random order;
// - ListWallpapers with ten 10 MB pictures imported, against its target.
// The round trip is also set beside the floor of the same transfer in a bare
// web view (bench/bare-window --echo), and beside that view answering through
// a worker thread as Velmo does (--echo-threaded).
// Needs the bench build for the database filler (see lib/database-home.mjs).
import { execFile } from "node:child_process";
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { launchApp } from "../e2e/lib/app.mjs";
import { homeWithDatabase } from "./lib/database-home.mjs";
import { homeWithPictures, PICTURE_COUNT } from "./lib/pictures-home.mjs";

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

test("ListWallpapers with ten 10 MB pictures, timed in the page", async () => {
  const app = await launchApp({ home: await homeWithPictures() });
  try {
    // A build that still answers with the pictures themselves takes seconds
    // a call: it gets three single calls instead of many batches.
    await app.driver.manage().setTimeouts({ script: 300_000 });
    // Measured in the page: an answer of the pictures themselves is too large to bring out.
    const { count, answerChars } = await app.driver.executeAsyncScript(
      `const done = arguments[0];
       window.velmo.App.ListWallpapers().then(
         (list) => done({ count: list.length, answerChars: JSON.stringify(list).length }), done);`,
    );
    if (count !== PICTURE_COUNT) throw new Error(`listed ${count} pictures, not ${PICTURE_COUNT}`);
    const [first] = await timeCalls(app.driver, [["ListWallpapers"]], 1);
    const batch = first < 50 ? 10 : 1;
    const rounds = first < 50 ? 100 : 3;
    const times = (await timeCalls(app.driver, Array(batch).fill(["ListWallpapers"]), rounds)).map((t) => t / batch);
    const sample = batch === 1 ? "one call" : `the mean of ${batch} sequential calls`;
    console.log(
      `ListWallpapers, ten 10 MB pictures (each sample ${sample}, ${times.length} samples; the answer ` +
        `${answerChars.toLocaleString("en")} characters of JSON): median ${ms(median(times))}, ` +
        `p99 ${ms(percentile(times, 99))}; target under 5 ms, ratio ${(median(times) / 5).toFixed(3)}`,
    );
  } finally {
    await app.quit();
  }
});
