// How long the statistics screen takes to open, with a year of daily
// sessions in the database, and the history screen with 100,000 sessions,
// each next to the timer screen; and the settings screen with ten imported
// 10 MB pictures next to the same screen with none. Run it through the
// real-app harness:
//
//   bench/stats-open.sh   (or: e2e/run bench/stats-open.mjs)
//
// Each sample starts on the settings screen (the timer screen for the
// settings screen), clicks a navigation link and stops at the first
// painted frame that shows the screen with its content:
// the clock for the timer screen; both answers rendered (the session count
// in its card and today's heat-map cell) for the statistics screen; the
// first session row for the history screen; every picture of the grid
// loaded and decoded (the built-in ones, and the imported ones or their
// placeholders) for the settings screen. All include the frame's screen
// transition, which is the same for each.
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { launchApp } from "../e2e/lib/app.mjs";
import { waitFor } from "../e2e/lib/wait.mjs";
import { homeWithDatabase } from "./lib/database-home.mjs";
import { homeWithPictures, PICTURE_COUNT } from "./lib/pictures-home.mjs";

const SAMPLES = Number(process.env.SAMPLES ?? 15);
const DAYS = 365;
// The readiness checks read English texts and formats.
const ENGLISH = { LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "", LANG: "en_US.UTF-8" };

// In-page: click the link, then report the time to the first frame painted
// after the screen is ready. Runs on the page's own clock. (The page's
// content policy forbids building functions from text, so both readiness
// checks live here.)
const MEASURE = `
  const [title, sessions, todayTitle, imported, done] = arguments;
  const pictures = () => [...document.querySelectorAll("img")];
  const ready = {
    Timer() {
      const clock = document.querySelector('[role="timer"]');
      return !!clock && !clock.closest("[inert]");
    },
    History() {
      const row = document.querySelector('[data-testid="history-row"]');
      return !!row && !row.closest("[inert]");
    },
    Stats() {
      const count = [...document.querySelectorAll('[data-slot="card"]')]
        .find((card) => card.textContent.startsWith("Sessions"));
      // Titles join a number and its unit with a no-break space.
      return count?.textContent === "Sessions" + sessions &&
        [...document.querySelectorAll("[title]")].some((cell) => cell.title.replace(/\\s/gu, " ") === todayTitle);
    },
    Settings() {
      const heading = document.querySelector("h1");
      if (heading?.textContent !== "Settings" || heading.closest("[inert]")) return false;
      const tiles = document.querySelectorAll('[alt="Custom"], [role="img"][aria-label="Custom"]');
      return tiles.length === imported && pictures().every((img) => img.complete);
    },
  }[title];
  const start = performance.now();
  document.querySelector('a[title="' + title + '"]').click();
  const check = () => {
    if (!ready()) return requestAnimationFrame(check);
    // Loaded is not yet drawn: the grid's pictures decode on their own.
    Promise.all(pictures().map((img) => img.decode().catch(() => {}))).then(() =>
      requestAnimationFrame(() => done(performance.now() - start)));
  };
  requestAnimationFrame(check);
`;

const SETTINGS_SETTLED = `
  return document.querySelector("h1")?.textContent === "Settings" && !document.querySelector("[inert]");
`;

const TIMER_SETTLED = `
  return !!document.querySelector('[role="timer"]') && !document.querySelector("[inert]");
`;

// Today's session must lie between midnight and now, and last whole minutes.
async function afterTodaysFirstMinute() {
  const now = new Date();
  const sinceMidnight = now - new Date(now.getFullYear(), now.getMonth(), now.getDate());
  if (sinceMidnight < 60_000) await new Promise((resolve) => setTimeout(resolve, 60_000 - sinceMidnight + 100));
  return new Date();
}

async function seedYear(driver) {
  const now = await afterTodaysFirstMinute();
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const sessions = [];
  for (let k = DAYS - 1; k >= 0; k--) {
    // 09:00 local time on each of the last 365 days, 20 to 79 minutes long;
    // before 09:00, today's is as much of that as has passed since midnight.
    const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - k, 9);
    let durationSec = (20 + (k % 60)) * 60;
    if (day > now) {
      day.setTime(Math.max(midnight.getTime(), now.getTime() - durationSec * 1000));
      durationSec = Math.min(durationSec, Math.floor((now - day) / 60_000) * 60);
    }
    const startedAt = Math.floor(day.getTime() / 1000);
    sessions.push({
      id: 0, startedAt, endedAt: startedAt + durationSec, durationSec,
      plannedSec: 0, label: "", completed: true,
    });
  }
  await driver.executeAsyncScript(
    `const [sessions, done] = arguments;
     Promise.all(sessions.map((s) => window.velmo.App.SaveSession(s))).then(() => done(), done);`,
    sessions,
  );
  // Today's heat-map cell as the app names it in American English:
  // "Dec 18, 2026: 1 hr 9 min".
  const minutes = sessions.at(-1).durationSec / 60;
  const unit = (amount, name) =>
    new Intl.NumberFormat("en-US", { style: "unit", unit: name, unitDisplay: "short" }).format(amount);
  const parts = [[Math.floor(minutes / 60), "hour"], [minutes % 60, "minute"]].filter(([amount]) => amount > 0);
  const focus = parts.map(([amount, name]) => unit(amount, name)).join(" ").replace(/\s/gu, " ");
  const date = new Intl.DateTimeFormat("en-US", { dateStyle: "medium" }).format(now);
  return { sessions: sessions.length, todayTitle: `${date}: ${focus}` };
}

async function openScreen(driver, title, seeded) {
  await driver.executeScript(`document.querySelector('a[title="Settings"]').click()`);
  await waitFor(() => driver.executeScript(SETTINGS_SETTLED), { message: "the settings screen" });
  return driver.executeAsyncScript(MEASURE, title, seeded.sessions, seeded.todayTitle, 0);
}

// From the timer screen, as a user comes to the settings.
async function openSettings(driver, imported) {
  await driver.executeScript(`document.querySelector('a[title="Timer"]').click()`);
  await waitFor(() => driver.executeScript(TIMER_SETTLED), { message: "the timer screen" });
  return driver.executeAsyncScript(MEASURE, "Settings", 0, "", imported);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) =>
  `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)}`;

// Alternates the timer screen with `title`, after one untimed round of each
// (the first visit pays for compiling the code paths); prints both and the ratio.
async function compareWithTimer(driver, title, seeded) {
  await openScreen(driver, title, seeded);
  await openScreen(driver, "Timer", seeded);
  const timer = [];
  const other = [];
  for (let i = 0; i < SAMPLES; i++) {
    timer.push(await openScreen(driver, "Timer", seeded));
    other.push(await openScreen(driver, title, seeded));
  }
  console.log(`samples: ${SAMPLES} each`);
  console.log(`timer screen open: ${fmt(timer)}`);
  console.log(`${title.toLowerCase()} screen open: ${fmt(other)}`);
  console.log(`ratio ${title.toLowerCase()}/timer (medians): ${(median(other) / median(timer)).toFixed(3)} (goal: at most 1.2)`);
}

test("statistics screen open time against the timer screen", async () => {
  const app = await launchApp({ env: ENGLISH });
  try {
    const seeded = await seedYear(app.driver);
    console.log(`sessions in the database: ${seeded.sessions}`);
    await compareWithTimer(app.driver, "Stats", seeded);
  } finally {
    await app.quit();
  }
});

test("history screen open time with 100,000 sessions against the timer screen", async () => {
  const app = await launchApp({ home: await homeWithDatabase(100_000), env: ENGLISH });
  try {
    console.log("sessions in the database: 100000");
    await compareWithTimer(app.driver, "History", {});
  } finally {
    await app.quit();
  }
});

// One app runs at a time (WebDriver keeps one session): each home gets
// turns of a fresh start, in alternation, so a change in the machine's load
// falls on both.
const TURNS = 4;

async function settingsOpenTimes(home, imported, samples) {
  const app = await launchApp({ home, env: ENGLISH });
  try {
    await app.driver.manage().setTimeouts({ script: 120_000 });
    // The first visit of a start compiles the screen's code and asks for
    // the thumbnails (in the first turn also making them, as importing would
    // have): shown on its own, not among the samples.
    const first = await openSettings(app.driver, imported);
    const times = [];
    for (let i = 0; i < samples; i++) times.push(await openSettings(app.driver, imported));
    return { first, times };
  } finally {
    await app.quit();
  }
}

test("settings screen open time with ten imported 10 MB pictures against with none", async () => {
  const homes = { none: await mkdtemp(join(tmpdir(), "velmo-bench-home-")), pictures: await homeWithPictures() };
  const times = { none: [], pictures: [] };
  const firsts = { none: [], pictures: [] };
  const perTurn = Math.ceil(SAMPLES / TURNS);
  for (let turn = 0; turn < TURNS; turn++) {
    for (const [name, imported] of [["none", 0], ["pictures", PICTURE_COUNT]]) {
      const { first, times: sampled } = await settingsOpenTimes(homes[name], imported, perTurn);
      times[name].push(...sampled);
      if (turn > 0) firsts[name].push(first); // the first turn's made the thumbnails
    }
  }
  const ratio = (xs, ys) => (median(xs) / median(ys)).toFixed(3);
  console.log(`samples: ${perTurn * TURNS} each, in ${TURNS} turns of a fresh start`);
  console.log(`settings screen open, no pictures imported: ${fmt(times.none)}`);
  console.log(`settings screen open, ten 10 MB pictures imported: ${fmt(times.pictures)}`);
  console.log(`ratio with/without pictures (medians): ${ratio(times.pictures, times.none)} (goal: at most 1.2)`);
  console.log(
    `first open after a start: none ${firsts.none.join(", ")} ms; pictures ${firsts.pictures.join(", ")} ms; ` +
      `ratio (medians) ${ratio(firsts.pictures, firsts.none)}`,
  );
});
