import { after, before } from "node:test";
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
