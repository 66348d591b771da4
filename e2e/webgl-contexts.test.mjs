// Every shader backdrop holds a WebGL context, and the engine keeps only a
// handful alive at once: a backdrop that goes away must give its context up
// at once, not when the collector gets round to its canvas.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { By } from "selenium-webdriver";
import { launchAppForSuite } from "./lib/suite.mjs";
import { waitFor } from "./lib/wait.mjs";

const SHADERS = ["Mesh Gradient", "Warp", "Swirl", "Grain Gradient", "Neuro Noise"];

// Records every WebGL context the page creates from now on. The set keeps
// the contexts reachable, so none is lost to garbage collection: a context
// counts as released only when the page lost it on purpose (or the engine
// did, past its own limit of live contexts).
const RECORD_CONTEXTS = `
  const contexts = new Set();
  window.velmoTestContexts = contexts;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    if (context && String(type).startsWith("webgl")) contexts.add(context);
    return context;
  };`;

const counts = (driver) =>
  driver.executeScript(
    `const all = [...window.velmoTestContexts];
     return { made: all.length, live: all.filter((context) => !context.isContextLost()).length };`,
  );

/** Runs `change`, then waits until the page has made a context it had not made before. */
async function expectNewContext(driver, change) {
  const before = (await counts(driver)).made;
  await change();
  return waitFor(async () => ((await counts(driver)).made > before ? counts(driver) : null), {
    message: "a new shader's WebGL context",
  });
}

describe("WebGL contexts", () => {
  const app = launchAppForSuite();

  test("50 shader switches on the settings screen leave one live context", { timeout: 180_000 }, async () => {
    const { driver } = app;
    // A fresh home starts on a picture: no backdrop context exists before the recorder.
    const backdropCanvases = `return document.querySelectorAll('[data-testid="background-layer"] canvas').length`;
    assert.equal(await driver.executeScript(backdropCanvases), 0);
    await driver.executeScript(RECORD_CONTEXTS);
    // Without a GPU every frame of a shader is drawn in software: a small
    // window keeps fifty of them quick.
    await driver.manage().window().setRect({ width: 480, height: 360 });
    await driver.findElement(By.css('a[title="Settings"]')).click();
    await waitFor(() => driver.findElement(By.xpath('//h1[text()="Settings"]')), { message: "the settings screen" });

    for (let i = 0; i < 50; i++) {
      const tile = await driver.findElement(By.xpath(`//button[.//div[text()="${SHADERS[i % SHADERS.length]}"]]`));
      // Centred, so the fixed navigation pill never covers the tile in the small window.
      await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", tile);
      const { live } = await expectNewContext(driver, () => tile.click());
      assert.ok(live <= 2, `${live} contexts live after switch ${i + 1}`);
    }
    const { made, live } = await counts(driver);
    assert.ok(made >= 50, `made ${made} contexts`);
    assert.ok(live >= 1 && live <= 2, `${live} of ${made} contexts still live`);
  });

  test("compact mode and back release the previous backdrop's context", { timeout: 120_000 }, async () => {
    const { driver } = app;
    const compact = () => driver.findElements(By.css('[data-testid="compact-timer"]'));
    for (let i = 0; i < 3; i++) {
      await expectNewContext(driver, () => driver.actions().sendKeys("m").perform());
      assert.equal((await compact()).length, 1);
      await expectNewContext(driver, () => driver.actions().sendKeys("m").perform());
      assert.equal((await compact()).length, 0);
    }
    const { made, live } = await counts(driver);
    assert.ok(live >= 1 && live <= 2, `${live} of ${made} contexts still live`);
  });
});
