// The session history against the real store: rows edited and deleted on
// the history screen (with an undo), what the statistics then say, export
// and import through the dialog fakes, and a damaged database set aside at
// start with the newest backup restored.
import assert from "node:assert/strict";
import { copyFile, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { callBridge } from "./lib/bridge.mjs";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";

const start = launchAppsPerTest();

const HOUR = 3600;
const now = () => Math.floor(Date.now() / 1000);

function session(startedAt, durationSec, label = "") {
  return { id: 0, startedAt, endedAt: startedAt + durationSec, durationSec, plannedSec: 0, label, completed: true };
}

async function saveAll(driver, sessions) {
  const saved = [];
  for (const s of sessions) saved.push(await callBridge(driver, "SaveSession", s));
  return saved;
}

const rowIds = (driver) =>
  driver.executeScript(
    `return [...document.querySelectorAll('[data-testid="history-row"]')].map((row) => Number(row.dataset.sessionId));`,
  );

const transferButton = (driver, name) => driver.findElement(By.xpath(`//button[normalize-space()="${name}"]`));

async function openHistory(driver, rows) {
  await driver.findElement(By.css('a[title="History"]')).click();
  await waitFor(() => transferButton(driver, "Import"), { message: "the history screen" });
  await waitFor(async () => (await rowIds(driver)).length === rows, { message: `${rows} history rows` });
}

const rowSelector = (id) => `[data-testid="history-row"][data-session-id="${id}"]`;
const row = (driver, id) => driver.findElement(By.css(rowSelector(id)));
const rowText = (driver, id) => driver.executeScript(`return document.querySelector(arguments[0])?.innerText ?? ""`, rowSelector(id));
const rowButton = async (driver, id, name) => (await row(driver, id)).findElement(By.css(`button[title="${name}"]`));
const toastButton = (driver, name) => driver.findElement(By.xpath(`//*[@data-sonner-toast]//button[normalize-space()="${name}"]`));
const toastWith = (driver, text) =>
  waitFor(
    () => driver.executeScript(`return [...document.querySelectorAll("[data-sonner-toast]")].some((t) => t.textContent.includes(arguments[0]))`, text),
    { message: `a toast saying "${text}"` },
  );

async function fill(driver, name, text) {
  await driver.findElement(By.css(`[role="dialog"] input[aria-label="${name}"]`)).click();
  // Select and type over, as a user would: the page sees every keystroke.
  await driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).sendKeys(text).perform();
}

test("a row edited and one deleted on the history screen, a delete undone: the statistics agree", { timeout: 90_000 }, async () => {
  const { driver } = await start();
  const today = now();
  const [a, b, c] = await saveAll(driver, [
    session(today - 3 * HOUR, 10 * 60),
    session(today - 2 * HOUR, 20 * 60),
    session(today - 1 * HOUR, 30 * 60),
  ]);
  await openHistory(driver, 3);
  assert.deepEqual(await rowIds(driver), [c.id, b.id, a.id], "newest first");

  await (await rowButton(driver, b.id, "Edit")).click();
  await waitFor(() => driver.findElement(By.css('[role="dialog"]')), { message: "the edit dialog" });
  await fill(driver, "Label", "Writing");
  await fill(driver, "Minutes", "25");
  await driver.findElement(By.xpath('//*[@role="dialog"]//button[normalize-space()="Save"]')).click();
  await waitFor(async () => /25\smin[\s\S]*Writing/.test(await rowText(driver, b.id)), { message: "the edited row" });

  await (await rowButton(driver, c.id, "Delete")).click();
  await waitFor(async () => !(await rowIds(driver)).includes(c.id), { message: "the deleted row to go" });
  await (await toastButton(driver, "Undo")).click();
  await waitFor(async () => (await rowIds(driver)).includes(c.id), { message: "the same session back" });

  await (await rowButton(driver, a.id, "Delete")).click();
  await waitFor(async () => (await rowIds(driver)).length === 2, { message: "two rows left" });

  const summary = await callBridge(driver, "GetSummary");
  assert.equal(summary.sessions, 2);
  assert.equal(summary.totalSec, 25 * 60 + 30 * 60);
  const labels = await callBridge(driver, "GetLabelTotals", today - 24 * HOUR, today + 1);
  assert.deepEqual(labels, [{ label: "Writing", seconds: 25 * 60, sessions: 1 }]);

  await driver.findElement(By.css('a[title="Stats"]')).click();
  await waitFor(
    () => driver.executeScript(`return document.body.textContent.includes("Writing") && document.body.textContent.includes("Sessions2")`),
    { message: "the statistics screen with the edit and without the deleted run" },
  );
});

test("sessions exported through the save dialog come back whole in a fresh home, once", { timeout: 120_000 }, async () => {
  const folder = await mkdtemp(join(tmpdir(), "velmo-export-"));
  const exported = join(folder, "sessions.out");
  const first = await start({ env: { VELMO_TEST_SAVE_FILE: exported } });
  const { driver } = first;
  const today = now();
  await saveAll(driver, [
    session(today - 50 * HOUR, 45 * 60, 'Report, "final"\nsecond line'),
    session(today - 26 * HOUR, 90, "📚 مراجعة"),
    session(today - 2 * HOUR, 25 * 60),
  ]);
  const before = await callBridge(driver, "GetSummary");
  await openHistory(driver, 3);

  await (await transferButton(driver, "Export CSV")).click();
  await toastWith(driver, "Exported 3 sessions");
  const csv = join(folder, "sessions.csv");
  await copyFile(exported, csv);
  assert.match(await readFile(csv, "utf8"), /^id,started_local,ended_local,started_at,ended_at,duration_sec,planned_sec,label,completed\r\n/);
  assert.deepEqual(await callBridge(driver, "ExportSessions", "json"), { path: exported, count: 3 });
  const json = join(folder, "sessions.json");
  await copyFile(exported, json);
  await first.quit(); // one app at a time under the driver

  for (const file of [csv, json]) {
    const fresh = await start({ env: { VELMO_TEST_OPEN_FILE: file } });
    await openHistory(fresh.driver, 0);
    await (await transferButton(fresh.driver, "Import")).click();
    await toastWith(fresh.driver, "3 added, 0 skipped");
    await waitFor(async () => (await rowIds(fresh.driver)).length === 3, { message: "the imported rows" });
    assert.deepEqual(await callBridge(fresh.driver, "GetSummary"), before, `totals after importing ${file}`);
    assert.deepEqual(await callBridge(fresh.driver, "ImportSessions"), { added: 0, skipped: 3 }, "a second import adds nothing");
    await fresh.quit();
  }
  await rm(folder, { recursive: true, force: true });
});

test("a garbage database file at start is set aside and the newest backup restored, with a toast", { timeout: 90_000 }, async () => {
  const first = await start();
  const today = now();
  await saveAll(first.driver, [session(today - 5 * HOUR, 40 * 60), session(today - 4 * HOUR, 15 * 60)]);
  const saved = await callBridge(first.driver, "GetSummary");
  await first.quit();

  const config = join(first.home, ".config", "Velmo");
  // Today's backup was taken before the sessions were saved: take it again, with them.
  await rm(join(config, "backups"), { recursive: true, force: true });
  const second = await start({ home: first.home });
  await waitFor(() => readdir(join(config, "backups")).then((names) => names.length === 1), { message: "today's backup" });
  await second.quit();

  await writeFile(join(config, "velmo.db"), Buffer.alloc(64 * 1024, "not a database "));
  await rm(join(config, "velmo.db-wal"), { force: true });
  await rm(join(config, "velmo.db-shm"), { force: true });

  const third = await start({ home: first.home });
  await toastWith(third.driver, "Restored the backup velmo-");
  assert.deepEqual(await callBridge(third.driver, "GetSummary"), saved);
  const report = await callBridge(third.driver, "GetRecoveryReport");
  assert.match(report.restoredBackup, /^velmo-\d{4}-\d{2}-\d{2}\.db$/);
  assert.equal((await readFile(report.damagedFile, "utf8")).slice(0, 15), "not a database ");
  assert.match(await third.stderr(), /ERR \| .*velmo-\d{4}-\d{2}-\d{2}\.db/);
});
