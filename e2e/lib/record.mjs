// The stopwatch's in-progress record in the page's local storage.

/**
 * Puts `record` in place for the next start of the app. An idle page clears
 * the record whenever it is torn down (pagehide), so it is written now and
 * again by a pagehide listener added after the page's own, which runs last.
 */
export async function plantTimerRecord(driver, record) {
  await driver.executeScript(
    `const text = arguments[0];
     localStorage.setItem("velmo.timer", text);
     addEventListener("pagehide", () => localStorage.setItem("velmo.timer", text));`,
    JSON.stringify(record),
  );
}
