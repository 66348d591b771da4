// Sync between two real apps, each with its own home: through two Syncthing
// daemons carrying their folders over loopback, and through one plain
// folder that vanishes and comes back or is shared by a copied data
// directory. Every daemon and app a test starts is stopped by it.
import assert from "node:assert/strict";
import { cp, mkdir, mkdtemp, readdir, readFile, rename } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { callBridge } from "./lib/bridge.mjs";
import { launchApp } from "./lib/app.mjs";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { startSyncthingPair, waitForSync } from "./lib/syncthing.mjs";
import { startWebDriver } from "./lib/webdriver.mjs";

const start = launchAppsPerTest();

// The second app of a test runs under a driver of its own (a driver runs one
// session); both are stopped when the test ends, however it ends.
async function startSecond(t, options) {
  const driver = await startWebDriver();
  let app;
  t.after(async () => {
    await app?.quit().catch(() => {});
    await driver.stop();
  });
  app = await launchApp({ ...options, server: driver.url });
  return app;
}

function session(startedAt, label) {
  return { id: 0, startedAt, endedAt: startedAt + 1500, durationSec: 1500, plannedSec: 0, label, completed: false };
}

const labels = async (driver) =>
  (await callBridge(driver, "ListSessions", 0, 4_000_000_000, 100)).map((s) => s.label).sort();

async function startSyncing(folder, launch = start) {
  const app = await launch({ env: { VELMO_TEST_OPEN_FOLDER: folder } });
  const status = await callBridge(app.driver, "ChooseSyncFolder");
  assert.equal(status.folder, folder);
  return app;
}

const historyText = (driver) => driver.executeScript("return document.body.innerText");

test("a session saved, edited and deleted on one computer follows on the other through Syncthing", { timeout: 240_000 }, async (t) => {
  const root = await mkdtemp(join(tmpdir(), "velmo-sync-"));
  const folders = [join(root, "desk-sync"), join(root, "laptop-sync")];
  const syncthing = await startSyncthingPair(root, folders);
  t.after(syncthing.stop);

  const desk = await startSyncing(folders[0]);
  const laptop = await startSyncing(folders[1], (options) => startSecond(t, options));
  // The laptop shows its history while the sessions arrive: it loads again.
  await laptop.driver.findElement(By.css('a[title="History"]')).click();

  const startedAt = Math.floor(Date.now() / 1000) - 7200;
  const saved = await callBridge(desk.driver, "SaveSession", session(startedAt, "chapter one"));
  await waitForSync(async () => (await labels(laptop.driver)).join() === "chapter one", "the session on the laptop");
  await waitForSync(async () => (await historyText(laptop.driver)).includes("chapter one"), "the laptop's history showing it");

  await callBridge(desk.driver, "UpdateSession", { ...saved, label: "chapter two" });
  await waitForSync(async () => (await labels(laptop.driver)).join() === "chapter two", "the edit on the laptop");

  await callBridge(desk.driver, "DeleteSession", saved.id);
  await waitForSync(async () => (await labels(laptop.driver)).length === 0, "the deletion on the laptop");

  const status = await callBridge(laptop.driver, "GetSyncStatus");
  assert.equal(status.state, "syncing");
  assert.deepEqual(status.computers.map((c) => c.id), [(await callBridge(desk.driver, "GetSyncStatus")).deviceId]);
  // Each computer wrote only its own log; the daemons made no conflict copies.
  const logs = await readdir(join(folders[1], "Velmo"));
  assert.equal(logs.filter((name) => name.endsWith(".log")).length, 2, logs.join());
});

test("a sync folder that vanishes pauses sync, sessions stay local, and it resumes when the folder is back", { timeout: 90_000 }, async () => {
  const root = await mkdtemp(join(tmpdir(), "velmo-sync-"));
  const folder = join(root, "Sync");
  await mkdir(folder);
  const app = await startSyncing(folder);

  await rename(folder, join(root, "unmounted"));
  await callBridge(app.driver, "SaveSession", session(1_700_000_000, "on the train"));
  await waitForSync(async () => (await callBridge(app.driver, "GetSyncStatus")).state === "paused", "sync paused");
  await app.driver.findElement(By.css('a[title="Settings"]')).click();
  await waitForSync(
    async () => (await app.driver.findElement(By.css('[data-testid="sync-state"]')).getText()).startsWith("Paused"),
    "the settings saying it is paused",
  );
  assert.deepEqual(await labels(app.driver), ["on the train"]);

  await rename(join(root, "unmounted"), folder);
  await waitForSync(async () => (await callBridge(app.driver, "GetSyncStatus")).state === "syncing", "sync resumed");
  await waitForSync(async () => {
    const [log] = (await readdir(join(folder, "Velmo"))).filter((name) => name.endsWith(".log"));
    return log && (await readFile(join(folder, "Velmo", log), "utf8")).includes("on the train");
  }, "the session in the log");
});

test("a data directory copied to a second computer takes a new identity and loses nothing", { timeout: 90_000 }, async (t) => {
  const root = await mkdtemp(join(tmpdir(), "velmo-sync-"));
  const folder = join(root, "Sync");
  await mkdir(folder);
  const first = await startSyncing(folder);
  await callBridge(first.driver, "SaveSession", session(1_700_000_000, "before the copy"));
  await waitForSync(async () => (await callBridge(first.driver, "GetSyncStatus")).lastWrite > 0, "the first write");
  assert.equal(await first.quit(), 0);

  const copyHome = await mkdtemp(join(tmpdir(), "velmo-home-"));
  await cp(join(first.home, ".config"), join(copyHome, ".config"), { recursive: true });
  const desk = await start({ home: first.home });
  const copy = await startSecond(t, { home: copyHome });
  await callBridge(copy.driver, "SaveSession", session(1_700_010_000, "on the copy"));
  await callBridge(desk.driver, "SaveSession", session(1_700_020_000, "on the desk"));

  const all = ["before the copy", "on the copy", "on the desk"].join();
  for (const app of [desk, copy]) {
    await waitForSync(async () => (await labels(app.driver)).join() === all, "every session on both");
  }
  const statuses = await Promise.all([desk, copy].map((app) => callBridge(app.driver, "GetSyncStatus")));
  assert.notEqual(statuses[0].deviceId, statuses[1].deviceId);
  assert.ok(statuses.some((status) => status.notice.includes("copied")), JSON.stringify(statuses));
  const said = (await desk.stderr()) + (await copy.stderr());
  assert.equal(said.match(/copied from another computer/g)?.length, 1, said);
});
