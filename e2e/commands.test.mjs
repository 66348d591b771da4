// `velmo --OPTION` against the release executable on a private session bus:
// each command acts as its key in the page and answers once the page has
// applied it, a status query never starts anything, bursts keep their count,
// a command during a web-process restart is never applied twice, and the
// desktop file's actions are what the command line offers.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { sessionBus } from "./lib/session-bus.mjs";
import {
  descendantsNamed,
  freshHome,
  sessionEnv,
  statusOf,
  velmo,
  velmoPid,
  watch,
} from "./lib/velmo-command.mjs";
import { waitFor } from "./lib/wait.mjs";

const run = promisify(execFile);

describe("velmo's command line", () => {
  const bus = sessionBus();
  // A second session whose run passes the minute a saved session needs
  // while the other tests go on.
  const longBus = sessionBus();
  let env;
  let longEnv;
  let watcher;

  before(async () => {
    env = sessionEnv(await freshHome(), bus);
    longEnv = sessionEnv(await freshHome(), longBus);
  });
  // Whatever a failed test left running goes with the buses.
  after(async () => {
    for (const each of [env, longEnv]) {
      const pid = await velmoPid(each).catch(() => null);
      if (pid) process.kill(pid, "SIGKILL");
    }
  });

  test("with nothing running: status queries start nothing, bad command lines get the usage", async () => {
    const rows = [
      [["--status"], 3, /^not running\n$/],
      [["--status", "--json"], 3, /^\{"state":"not running"\}\n$/],
      [["--watch"], 3, /^not running\n$/],
      [["--quit"], 3, /^not running\n$/],
      [["--help"], 0, /--toggle[\s\S]*--start[\s\S]*--pause[\s\S]*--lap[\s\S]*--reset[\s\S]*--compact[\s\S]*--show[\s\S]*--quit[\s\S]*--status[\s\S]*--watch[\s\S]*--json/],
    ];
    for (const [args, code, stdout] of rows) {
      const answer = await velmo(env, args);
      assert.equal(answer.code, code, `${args}: ${answer.stderr}`);
      assert.match(answer.stdout, stdout, args.join(" "));
    }
    for (const [args, error] of [
      [["--frobnicate"], /unknown option --frobnicate/],
      [["notes.txt"], /unexpected argument "notes.txt"/],
      [["--toggle", "--json"], /--json goes with --status or --watch/],
    ]) {
      const answer = await velmo(env, args);
      assert.equal(answer.code, 2, args.join(" "));
      assert.match(answer.stderr, error);
      assert.match(answer.stderr, /Usage: velmo \[OPTION\]/);
    }
    const noBus = await velmo({ ...env, DBUS_SESSION_BUS_ADDRESS: "disabled:" }, ["--toggle"]);
    assert.equal(noBus.code, 1);
    assert.match(noBus.stderr, /no session bus/);
    assert.equal((await velmo(env, ["--status"])).code, 3, "still nothing running");
  });

  test("a command with nothing running starts Velmo and answers once the page applied it", async () => {
    const long = await velmo(longEnv, ["--start"]);
    assert.equal(long.code, 0, long.stderr);
    assert.match(long.stdout, /^running 0:00:0\d\n$/);

    const first = await velmo(env, ["--pause"]);
    assert.equal(first.code, 0, first.stderr);
    assert.equal(first.stdout, "idle\n", "pause leaves an idle stopwatch idle, as no key would start it");
    watcher = watch(env, ["--json"]);

    // Started by velmo, the window and WebKit's processes keep glibc's
    // threshold for large blocks fixed.
    const pid = await velmoPid(env);
    const [webProcess] = await descendantsNamed(pid, "WebKitWebProces");
    for (const each of [pid, webProcess]) {
      const environment = (await readFile(`/proc/${each}/environ`, "utf8")).split("\0");
      assert.ok(
        environment.includes("GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072"),
        `the environment of process ${each}`,
      );
    }
  });

  test("each command acts as its key", async () => {
    const rows = [
      [["--toggle"], { state: "running", laps: 0 }],
      [["--lap"], { state: "running", laps: 1 }],
      [["--start"], { state: "running", laps: 1 }],
      [["--pause"], { state: "paused" }],
      [["--pause"], { state: "paused" }],
      [["--compact"], { compact: true }],
      [["--compact"], { compact: false }],
      [["--toggle"], { state: "running" }],
      [["--reset"], { state: "idle", laps: 0, elapsedMs: 0 }],
      [["--show"], { state: "idle" }],
    ];
    for (const [args, expected] of rows) {
      const answer = await velmo(env, args);
      assert.equal(answer.code, 0, `${args}: ${answer.stderr}`);
      const status = await statusOf(env);
      for (const [key, value] of Object.entries(expected)) assert.equal(status[key], value, `${args} -> ${key}`);
    }
    const status = await statusOf(env);
    assert.deepEqual(Object.keys(status), ["state", "elapsedMs", "laps", "label", "todaySec", "compact"]);
  });

  test("the application's actions on D-Bus drive the same stopwatch", async () => {
    await run("gapplication", ["action", "app.velmo.Velmo", "toggle"], { env });
    await waitFor(async () => (await statusOf(env)).state === "running", { message: "app.toggle to start it" });
    await run("gapplication", ["action", "app.velmo.Velmo", "lap"], { env });
    await waitFor(async () => (await statusOf(env)).laps === 1, { message: "app.lap to mark a lap" });
    await run("gapplication", ["action", "app.velmo.Velmo", "reset"], { env });
    await waitFor(async () => (await statusOf(env)).state === "idle", { message: "app.reset" });
  });

  test("200 toggles at once all succeed and leave the stopwatch as their count says", async () => {
    await velmo(env, ["--start"]);
    await velmo(env, ["--pause"]);
    const answers = await Promise.all(Array.from({ length: 200 }, () => velmo(env, ["--toggle"], { timeout: 120000 })));
    const failed = answers.filter((answer) => answer.code !== 0);
    assert.deepEqual(failed, [], "every toggle exits 0");
    const lines = answers.map((answer) => answer.stdout.split(" ")[0]);
    assert.equal(lines.filter((state) => state === "running").length, 100, "each answer is its own toggle's");
    assert.equal((await statusOf(env)).state, "paused", "an even count ends where it began");
  });

  test("a command sent while the web process restarts is applied once or refused, never twice", async () => {
    await velmo(env, ["--start"]);
    await velmo(env, ["--pause"]);
    const pid = await velmoPid(env);
    const [webProcess] = await descendantsNamed(pid, "WebKitWebProces");
    assert.ok(webProcess, "Velmo's web process");
    process.kill(webProcess, "SIGKILL");
    const answer = await velmo(env, ["--toggle"]);
    // The reloaded page restores the run paused; one toggle makes it run.
    const status = await waitFor(async () => {
      const now = await statusOf(env);
      return now.elapsedMs > 0 && now;
    }, { message: "the reloaded page's report" });
    if (answer.code === 0) assert.equal(status.state, "running", "applied once");
    else assert.match(answer.stderr, /page/, "refused with a reason");
    assert.equal((await velmo(env, ["--status"])).code, 0);
  });

  test("--reset of a run past a minute saves it in the database", async () => {
    await waitFor(async () => (await statusOf(longEnv)).elapsedMs >= 61000, {
      timeout: 90000,
      interval: 1000,
      message: "the long run to pass a minute",
    });
    const reset = await velmo(longEnv, ["--reset"]);
    assert.equal(reset.code, 0, reset.stderr);
    assert.equal(reset.stdout, "idle\n");
    const database = join(longEnv.XDG_CONFIG_HOME, "Velmo/velmo.db");
    const saved = await waitFor(async () => (await run("sqlite3", [database, "SELECT duration_sec FROM sessions"])).stdout.trim(), {
      message: "the saved session",
    });
    assert.ok(Number(saved) >= 61 && Number(saved) < 120, `one session of about a minute, got ${saved}`);
    assert.ok((await statusOf(longEnv)).todaySec >= 61, "today's focus counts it");
    assert.equal((await velmo(longEnv, ["--quit"])).code, 0);
  });

  test("--quit closes Velmo; every --watch saw the changes and ends with status 0", async () => {
    assert.equal((await velmo(env, ["--quit"])).code, 0);
    assert.equal(await watcher.exited, 0);
    const states = watcher.lines().map((line) => JSON.parse(line).state);
    assert.ok(states.includes("running") && states.includes("paused") && states.includes("idle"), states.join());
    await waitFor(async () => (await velmo(env, ["--status"])).code === 3, { message: "Velmo to be gone" });
  });
});

test("the desktop file validates and offers the command line's actions", async () => {
  // As the build wrote it, with every language's names merged in.
  const desktop = join(dirname(process.env.VELMO_TEST_EXE), "data/app.velmo.Velmo.desktop");
  await run("desktop-file-validate", [desktop]);
  const { stdout } = await run("grep", ["-E", "^(Actions|Exec|Name)=", desktop]);
  assert.match(stdout, /^Actions=toggle;lap;compact;$/m);
  for (const command of ["--toggle", "--lap", "--compact"]) assert.match(stdout, new RegExp(`^Exec=velmo ${command}$`, "m"));
  for (const name of ["Start or pause", "Lap", "Compact mode"]) assert.match(stdout, new RegExp(`^Name=${name}$`, "m"));
});
