// The settings screen in the real app: choices written through the bridge
// survive a restart, wallpapers import through the open-file dialog, and the
// chosen backdrop (image or WebGL shader) fills the window.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describe, test } from "node:test";
import { By } from "selenium-webdriver";
import { launchAppsPerTest } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";
import { builtVersion } from "./lib/version.mjs";

const run = promisify(execFile);
const root = dirname(dirname(fileURLToPath(import.meta.url)));
const picture = join(root, "frontend/src/assets/wallpapers/bonsai.jpg");
const shotsDir = process.env.VELMO_SHOTS;
const PRESETS = [
  ["lofi-cafe", "Lofi Café"],
  ["fantasy-lake", "Fantasy Lake"],
  ["city-rain", "City Rain"],
  ["sunset-forest", "Sunset Forest"],
  ["anime-room", "Anime Room"],
  ["bonsai", "Bonsai"],
  ["study-table", "Study Table"],
  ["fog-forest", "Fog Forest"],
];

const launchForTest = launchAppsPerTest();
async function start(options) {
  const app = await launchForTest(options);
  await openSettings(app.driver);
  return app;
}

async function saveShot(driver, name) {
  if (!shotsDir) return;
  // Under Xvfb the view repaints lazily; give it a moment to show the last change.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await writeFile(join(shotsDir, `${name}.png`), await driver.takeScreenshot(), "base64");
}

async function openSettings(driver) {
  await driver.findElement(By.css('a[title="Settings"]')).click();
  await waitFor(() => driver.findElement(By.xpath('//h1[text()="Settings"]')), { message: "the settings screen" });
}

const imageTile = (driver, alt) => driver.findElement(By.xpath(`//button[img[@alt="${alt}"]]`));
const textTile = (driver, name) => driver.findElement(By.xpath(`//button[.//div[text()="${name}"]]`));
const pressed = async (tile) => (await tile.getAttribute("aria-pressed")) === "true";
const backgroundImage = (driver) =>
  driver.executeScript(
    `return document.querySelector('[data-testid="background-image"]')?.style.backgroundImage ?? null;`,
  );

// The backdrop swaps once the chosen picture is decoded, a moment after the click.
const backgroundShows = (driver, pattern) =>
  waitFor(async () => pattern.test(await backgroundImage(driver)), {
    timeout: 5000,
    message: `a background matching ${pattern}`,
  });
const digitSwitch = (driver) => driver.findElement(By.css('[role="switch"]'));
const toast = (driver, text) =>
  waitFor(() => driver.findElement(By.xpath(`//li[@data-sonner-toast]//*[text()="${text}"]`)), {
    message: `the toast "${text}"`,
  });

describe("choices survive a restart", () => {
  test("a preset and the digit animation switched off", async () => {
    const first = await start();
    await imageTile(first.driver, "Fog Forest").click();
    await digitSwitch(first.driver).click();
    assert.equal(await digitSwitch(first.driver).getAttribute("aria-checked"), "false");
    await first.quit();

    const again = await start({ home: first.home });
    const { driver } = again;
    await waitFor(async () => pressed(await imageTile(driver, "Fog Forest")), { message: "Fog Forest active" });
    await backgroundShows(driver, /fog-forest-[^/]*\.jpg/);
    assert.equal(await digitSwitch(driver).getAttribute("aria-checked"), "false");
  });

  test("a shader with an edited speed, drawn with WebGL", async () => {
    const first = await start();
    await textTile(first.driver, "Swirl").click();
    const speed = (await first.driver.findElements(By.css('[role="slider"]')))[0];
    await speed.sendKeys("\uE010"); // End: the fastest speed
    await waitFor(async () => (await speed.getAttribute("aria-valuenow")) === "2", { message: "speed 2" });
    await first.quit();

    const again = await start({ home: first.home });
    const { driver } = again;
    await waitFor(async () => pressed(await textTile(driver, "Swirl")), { message: "Swirl active" });
    await waitFor(() => driver.findElement(By.xpath('//span[text()="2.00"]')), { message: "speed 2.00" });
    const canvas = await waitFor(() => driver.findElement(By.css("[data-paper-shader] canvas")), {
      message: "the shader's canvas",
    });
    assert.ok(await canvas.isDisplayed());
    // Outside the content column the window shows only the backdrop: a drawn
    // shader varies there, a failed one leaves the flat page colour.
    const png = join(first.home, "swirl.png");
    await writeFile(png, await driver.takeScreenshot(), "base64");
    const { stdout } = await run("convert", [png, "-crop", "150x300+0+300", "-format", "%[fx:standard_deviation]", "info:"]);
    assert.ok(Number(stdout) > 0.01, `the backdrop is not flat (deviation ${stdout})`);
    await saveShot(driver, "settings-shader-1280x720");
  });
});

describe("import", () => {
  test("a chosen picture is added, selected and announced", async () => {
    const { driver } = await start({ env: { VELMO_TEST_OPEN_FILE: picture } });
    await driver.findElement(By.xpath('//button[contains(., "Import image")]')).click();
    await toast(driver, "Background imported");
    const tile = await imageTile(driver, "Custom");
    assert.ok(await pressed(tile));
    await backgroundShows(driver, /^url\("?app:\/\/velmo\/wallpapers\/\d+\.jpg"?\)$/);
  });

  test("an imported photo shows as the background after a restart, and as a thumbnail in its tile", async () => {
    const first = await launchForTest();
    const photo = join(first.home, "magenta.jpg");
    // Larger than the screen, so it is served scaled down.
    await run("convert", ["-size", "3000x2000", "xc:#ff00ff", photo]);
    await first.quit();
    const importing = await start({ home: first.home, env: { VELMO_TEST_OPEN_FILE: photo } });
    await importing.driver.findElement(By.xpath('//button[contains(., "Import image")]')).click();
    await toast(importing.driver, "Background imported");
    await importing.quit();

    const again = await start({ home: first.home });
    const tile = await imageTile(again.driver, "Custom");
    assert.ok(await pressed(tile));
    const thumbnail = await tile.findElement(By.css("img"));
    await waitFor(() => again.driver.executeScript("return arguments[0].complete && arguments[0].naturalWidth > 0", thumbnail));
    assert.match(await thumbnail.getAttribute("src"), /^app:\/\/velmo\/wallpapers\/\d+\.jpg\?thumb=1$/);
    assert.deepEqual(
      await again.driver.executeScript("return [arguments[0].naturalWidth, arguments[0].naturalHeight]", thumbnail),
      [480, 320],
    );
    // The picture itself, under the overlay's 40 % black, beside the controls.
    await again.driver.findElement(By.css('a[title="Timer"]')).click();
    const png = join(first.home, "shown.png");
    await waitFor(
      async () => {
        await writeFile(png, await again.driver.takeScreenshot(), "base64");
        const { stdout } = await run("convert", [png, "-crop", "100x100+40+300", "-resize", "1x1!", "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"]);
        const [red, green, blue] = stdout.split(" ").map(Number);
        return red > 130 && blue > 130 && green < 30;
      },
      { message: "the magenta photo behind the overlay" },
    );
    await saveShot(again.driver, "imported-background");
  });

  test("a cancelled dialog changes nothing", async () => {
    const { driver } = await start({ env: { VELMO_TEST_OPEN_FILE: "" } });
    await driver.findElement(By.xpath('//button[contains(., "Import image")]')).click();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal((await driver.findElements(By.css("li[data-sonner-toast]"))).length, 0);
    assert.equal((await driver.findElements(By.css('img[alt="Custom"]'))).length, 0);
    assert.ok(await pressed(await imageTile(driver, "Lofi Café")));
  });

  test("a file that cannot be copied is reported", async () => {
    const { driver } = await start({ env: { VELMO_TEST_OPEN_FILE: "/nonexistent/picture.png" } });
    await driver.findElement(By.xpath('//button[contains(., "Import image")]')).click();
    await toast(driver, "Could not import image");
    assert.equal((await driver.findElements(By.css('img[alt="Custom"]'))).length, 0);
  });

  test("the real file dialog, driven by the keyboard", async () => {
    const { driver } = await start();
    await driver.findElement(By.xpath('//button[contains(., "Import image")]')).click();
    // The dialog's window id, or null while none is shown.
    const findDialog = () =>
      run("xdotool", ["search", "--onlyvisible", "--name", "Choose a background image"]).then(
        ({ stdout }) => stdout.trim().split("\n")[0],
        () => null,
      );
    const dialogGone = async () => (await findDialog()) === null;
    const dialog = await waitFor(findDialog, { message: "the open-file dialog" });
    // Keys typed while the dialog is still settling can be lost, so open its
    // location field explicitly and type again while the dialog stays up.
    for (let attempt = 1; !(await dialogGone()); attempt++) {
      assert.ok(attempt <= 3, "the dialog took the typed path");
      await run("xdotool", ["windowactivate", "--sync", dialog]);
      await run("xdotool", ["key", "ctrl+l"]);
      await new Promise((resolve) => setTimeout(resolve, 300));
      await run("xdotool", ["key", "ctrl+a"]);
      await run("xdotool", ["type", "--delay", "20", picture]);
      await new Promise((resolve) => setTimeout(resolve, 300));
      await run("xdotool", ["key", "Return"]);
      await waitFor(dialogGone, { timeout: 3000, message: "the dialog to close" }).catch(() => {});
    }
    await toast(driver, "Background imported");
    assert.ok(await pressed(await imageTile(driver, "Custom")));
  });
});

test("every preset fills the window under the overlay; its tile shows a small copy", async () => {
  const { driver } = await start();
  assert.equal(await driver.findElement(By.xpath("//footer")).getText(), `Velmo v${builtVersion}`);
  await waitFor(() => driver.executeScript("return [...document.images].every((img) => img.complete)"));
  const tiles = await driver.executeScript(
    "return [...document.images].map((img) => [img.alt, img.naturalWidth, new URL(img.src).pathname])",
  );
  assert.deepEqual(
    tiles.map(([alt, width]) => [alt, width]),
    PRESETS.map(([, name]) => [name, 384]),
  );
  for (const [, , path] of tiles) assert.match(path, /^\/assets\/[a-z-]+-thumbnail-[^/]*\.jpg$/);
  await saveShot(driver, "settings-1280x720");
  for (const [id, name] of PRESETS) {
    await imageTile(driver, name).click();
    await backgroundShows(driver, new RegExp(`/assets/${id}-[^/]*\\.jpg`));
    if (shotsDir) {
      await driver.findElement(By.css('a[title="Timer"]')).click();
      await new Promise((resolve) => setTimeout(resolve, 900)); // screen change and cross-fade
      await saveShot(driver, `wallpaper-${id}`);
      await openSettings(driver);
    }
  }
  const overlay = await driver.findElement(By.css('[data-testid="background-overlay"]'));
  // Black at 40 %, as the engine writes a colour mixed in OKLab.
  assert.match(await overlay.getCssValue("background-color"), /^(oklab\(0 0 0 \/ 0\.4\)|rgba\(0, 0, 0, 0\.4\))$/);
});

test("the tile grids have four columns, two below a width of 40rem", async () => {
  const { driver } = await start();
  const columns = () =>
    driver.executeScript(
      `return [...document.querySelectorAll(".grid")].map((grid) =>
         getComputedStyle(grid).gridTemplateColumns.split(" ").length);`,
    );
  assert.deepEqual(await columns(), [4, 4]);
  await driver.manage().window().setRect({ width: 560, height: 720 });
  await waitFor(async () => (await columns()).every((n) => n === 2), { message: "two columns" });
  await waitFor(() => driver.executeScript("return [...document.images].every((img) => img.complete)"));
  await saveShot(driver, "settings-560x720");
});
