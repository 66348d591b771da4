// Starts the test build of Velmo under the harness (e2e/run) and hands a test
// a WebDriver session on its window.
//
//   const app = await launchApp();            // fresh home folder
//   const again = await launchApp({ home });  // same home: a restart
//   await app.quit();
//
// Options: `home` (a folder used as HOME, with XDG_CONFIG_HOME, XDG_DATA_HOME
// and XDG_CACHE_HOME inside it; a fresh temporary one when omitted) and `env`
// (extra environment variables for the app, e.g.
// { VELMO_TEST_OPEN_FILE: "/path/pic.png" } to answer every open-file dialog
// with that path, "" for a cancelled dialog).
// Resolves to { driver, home, stderr, quit, pid, kill }:
//   stderr()  the text the app has written to standard error so far;
//   quit()    ends the session, waits for the app to exit and resolves with
//             its exit status (null when it could not be collected);
//   kill(sig) ends the app abruptly (default SIGKILL), as a crash would; quit()
//             afterwards still cleans up the session;
//   pid       the app's process id (for the X helpers in x11.mjs).
import { mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import webdriver from "selenium-webdriver";
import { HttpClient, Executor } from "selenium-webdriver/http/index.js";
import { waitFor } from "./wait.mjs";

const launcher = join(dirname(fileURLToPath(import.meta.url)), "launch-app");

function harnessSetting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests through e2e/run`);
  return value;
}

export async function launchApp({ home, env = {}, server } = {}) {
  const executable = harnessSetting("VELMO_TEST_EXE");
  server ??= harnessSetting("VELMO_WEBDRIVER_URL");
  home ??= await mkdtemp(join(tmpdir(), "velmo-home-"));
  const runDir = await mkdtemp(join(tmpdir(), "velmo-run-"));
  const stderrFile = join(runDir, "stderr.log");

  const args = ["--home", home, "--run-dir", runDir];
  for (const [name, value] of Object.entries(env)) args.push("--env", `${name}=${value}`);
  args.push("--", executable);

  const stderr = () => readFile(stderrFile, "utf8").catch(() => "");
  const capabilities = new webdriver.Capabilities({
    browserName: "velmo",
    "webkitgtk:browserOptions": { binary: launcher, args },
  });

  let driver;
  try {
    driver = webdriver.WebDriver.createSession(new Executor(new HttpClient(server)), capabilities);
    await driver.getSession();
  } catch (error) {
    throw new Error(`the app did not start: ${error.message}\nits standard error:\n${await stderr()}`);
  }
  const pid = Number(await waitFor(() => readFile(join(runDir, "pid"), "utf8"), { message: "the app's process id" }));
  try {
    await waitForPage(driver);
  } catch (error) {
    await driver.quit().catch(() => {});
    throw new Error(`${error.message}\nthe app's standard error:\n${await stderr()}`);
  }

  // The app's exit status once the launcher has collected it, else null.
  const exitStatus = async () => {
    const text = await waitFor(() => readFile(join(runDir, "status"), "utf8"), {
      timeout: 2000,
      message: "the exit status",
    }).catch(() => null);
    return text === null ? null : Number(text.trim());
  };

  const isRunning = () => {
    try {
      process.kill(pid, 0);
      return true;
    } catch {
      return false;
    }
  };

  return {
    driver,
    home,
    pid,
    stderr,
    async kill(signal = "SIGKILL") {
      if (isRunning()) process.kill(pid, signal);
      await waitFor(() => !isRunning(), { message: "the app to die" });
    },
    async quit() {
      await driver.quit().catch(() => {});
      try {
        await waitFor(() => !isRunning(), { timeout: 10000, message: "the app to exit" });
      } catch (error) {
        if (isRunning()) process.kill(pid, "SIGKILL");
        throw error;
      }
      return exitStatus();
    },
  };
}

// The session can start before the start page has loaded; wait until the
// page's root has rendered. Also useful after a navigation or reload.
export async function waitForPage(driver) {
  await waitFor(
    () =>
      driver.executeScript(
        `return document.readyState === "complete" && location.protocol === "app:" &&
                !!window.velmo && (document.getElementById("root")?.childElementCount ?? 0) > 0`,
      ),
    { timeout: 20000, message: "the page to load" },
  );
}
