import { after, afterEach, before } from "node:test";
import { launchApp } from "./app.mjs";

// One app for the tests of the enclosing describe block: started before the
// first of them, quit after the last. The returned object is filled in by
// then, so tests use it like launchApp's result.
export function launchAppForSuite(options) {
  const app = {};
  before(async () => Object.assign(app, await launchApp(options)));
  after(() => app.quit?.());
  return app;
}

// Apps started by a test, each quit after it (quitting one earlier is fine):
//   const launchForTest = launchAppsPerTest();  ...  await launchForTest(options)
export function launchAppsPerTest() {
  let apps = [];
  afterEach(async () => {
    await Promise.all(apps.map((app) => app.quit()));
    apps = [];
  });
  return async (options) => {
    const app = await launchApp(options);
    apps.push(app);
    return app;
  };
}
