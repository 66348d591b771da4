// The user's language on the native side: `velmo --help`, a refused
// command line and the file dialogs speak it, the web view hands the
// environment's language to the page as navigator.languages, and what
// programs read (`--status`, `--status --json`, `--watch`) stays the same
// whatever the locale.
// German and Japanese are compiled for LOCPATH (scripts/make-test-locales):
// gettext translates nothing for a locale the machine lacks.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { freshHome, sessionEnv, velmo, velmoPid, watch } from "./lib/velmo-command.mjs";
import { waitFor } from "./lib/wait.mjs";
import { findWindowByTitle, pressKeys } from "./lib/x11.mjs";

const run = promisify(execFile);
const locales = join(dirname(process.env.VELMO_TEST_EXE), "test-locales");
before(() => run(join(import.meta.dirname, "../scripts/make-test-locales"), [locales], { timeout: 120000 }));

// Only these name the language: whatever the caller's environment had goes.
const language = (variables) => ({ LOCPATH: locales, LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "", LANG: "", ...variables });

describe("the command line", () => {
  const bus = sessionBus();
  let home;
  before(async () => (home = await freshHome()));
  after(async () => {
    const pid = await velmoPid(sessionEnv(home, bus)).catch(() => null);
    if (pid) process.kill(pid, "SIGKILL");
  });

  test("--help and a refused command line speak the environment's language", async () => {
    const rows = [
      [{ LANG: "de_DE.UTF-8" }, "Aufruf: velmo [OPTION]", "  --toggle    die Stoppuhr starten oder pausieren (Space)", "unbekannte Option --x"],
      [{ LANG: "ja_JP.UTF-8" }, "使い方: velmo [オプション]", "  --lap       ラップを記録 (L)", "不明なオプション --x"],
      [{ LANGUAGE: "fr:de", LANG: "de_DE.UTF-8" }, "Utilisation\u00a0: velmo [OPTION]", "  --show      afficher la fenêtre", "option inconnue --x"],
      [{ LC_MESSAGES: "de_DE.UTF-8", LANG: "ja_JP.UTF-8" }, "Aufruf: velmo [OPTION]", "  --help      diese Hilfe ausgeben", "unbekannte Option --x"],
      [{ LANG: "C.UTF-8" }, "Usage: velmo [OPTION]", "  --quit      close Velmo, saving the running record", "unknown option --x"],
      [{ LANG: "en_US.UTF-8" }, "Usage: velmo [OPTION]", "  --json      with --status or --watch: print JSON", "unknown option --x"],
    ];
    for (const [variables, usage, option, refusal] of rows) {
      const env = sessionEnv(home, bus, language(variables));
      const help = await velmo(env, ["--help"]);
      assert.equal(help.code, 0, help.stderr);
      const lines = help.stdout.split("\n");
      assert.equal(lines[0], usage, JSON.stringify(variables));
      assert.ok(lines.includes(option), `${JSON.stringify(variables)}: no line "${option}" in\n${help.stdout}`);
      const refused = await velmo(env, ["--x"]);
      assert.equal(refused.code, 2);
      assert.equal(refused.stderr.split("\n")[0], `velmo: ${refusal}`, JSON.stringify(variables));
      assert.ok(refused.stderr.includes(usage));
    }
  });

  test("status lines and JSON are the same under German as under C", async () => {
    // Velmo itself runs under German: the running Velmo writes the answers.
    const german = sessionEnv(home, bus, language({ LANG: "de_DE.UTF-8" }));
    const plain = sessionEnv(home, bus, language({ LANG: "C" }));
    assert.equal((await velmo(german, ["--start"])).code, 0);
    assert.equal((await velmo(german, ["--pause"])).code, 0);
    for (const args of [["--status"], ["--status", "--json"], ["--watch"], ["--watch", "--json"]]) {
      const answers = [];
      for (const env of [german, plain]) {
        if (args[0] === "--watch") {
          const watcher = watch(env, args.slice(1));
          answers.push(await waitFor(() => watcher.lines()[0], { message: `a line of velmo ${args.join(" ")}` }));
          watcher.stop();
        } else {
          const { code, stdout } = await velmo(env, args);
          assert.equal(code, 0);
          answers.push(stdout.trimEnd());
        }
      }
      assert.equal(answers[0], answers[1], args.join(" "));
      if (args.includes("--json")) {
        const status = JSON.parse(answers[0]);
        assert.equal(status.state, "paused");
        assert.ok(Number.isInteger(status.elapsedMs) && Number.isInteger(status.todaySec), answers[0]);
      } else {
        assert.match(answers[0], /^paused 0:00:0\d$/);
      }
    }
    assert.equal((await velmo(german, ["--quit"])).code, 0);
  });
});

describe("the page's languages", () => {
  const launchForTest = launchAppsPerTest();

  test("navigator.languages starts with the environment's first language the page speaks", async () => {
    // WebKit shows the page only the first of its preferred languages.
    const rows = [
      [{ LANG: "de_DE.UTF-8" }, /^de-de$/i],
      [{ LANGUAGE: "eo:pt_BR:ja", LANG: "de_DE.UTF-8" }, /^pt-br$/i],
      [{ LC_ALL: "ja_JP.UTF-8@x", LANG: "de_DE.UTF-8" }, /^ja-jp$/i],
      [{ LANG: "ko_KR.UTF-8" }, /^en\b/i],
      [{ LANG: "C" }, /^en\b/i],
    ];
    for (const [variables, first] of rows) {
      const app = await launchForTest({ env: language(variables) });
      const languages = await app.driver.executeScript("return navigator.languages");
      assert.match(languages[0], first, `${JSON.stringify(variables)}: ${languages}`);
      await app.quit();
    }
  });
});

describe("the file dialogs", () => {
  const launchForTest = launchAppsPerTest();

  test("the real dialog's title is in the environment's language", async () => {
    const app = await launchForTest({ env: language({ LANG: "de_DE.UTF-8" }) });
    await app.driver.executeScript("window.e2eImport = window.velmo.App.ImportSessions()");
    await waitFor(() => findWindowByTitle("^Sitzungen importieren$"), { message: "the German import dialog" });
    await pressKeys("Escape");
    assert.equal(await app.driver.executeAsyncScript("window.e2eImport.then(arguments[0])"), null);
  });
});
