// Calls a bound method from inside the page, as the page's own script does.
// Resolves with the result; rejects with a BridgeRejection whose `text` is the
// plain string the page's promise was rejected with.
export class BridgeRejection extends Error {
  constructor(text) {
    super(`rejected: ${text}`);
    this.text = text;
  }
}

export async function callBridge(driver, method, ...args) {
  const outcome = await driver.executeAsyncScript(
    `const [method, args, done] = arguments;
     window.velmo.App[method](...args).then(
       (value) => done({ value }),
       (reason) => done({ reason, type: typeof reason }));`,
    method,
    args,
  );
  if ("reason" in outcome) {
    if (outcome.type !== "string") throw new Error(`rejected with a ${outcome.type}, not a string`);
    throw new BridgeRejection(outcome.reason);
  }
  return outcome.value;
}
