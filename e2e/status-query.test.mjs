// `velmo --status` as a panel runs it every second: answered by `velmo`
// itself over the session bus, loading no library but the C library, for
// each form a bus address takes; each answer of the running Velmo (here a
// fake with Velmo's status method) printed as the full client prints it.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { before, describe, test } from "node:test";
import { promisify } from "node:util";
import { dbusMock } from "./lib/dbus-mock.mjs";
import { sessionBus } from "./lib/session-bus.mjs";
import { freshHome, sessionEnv, velmo } from "./lib/velmo-command.mjs";

const run = promisify(execFile);

describe("velmo --status against a status method on the bus", () => {
  const bus = sessionBus();
  let env;
  before(async () => {
    env = sessionEnv(await freshHome(), bus);
  });
  dbusMock(() => env, "velmo_status.py", "app.velmo.Velmo");

  test("answers for each form of the address without loading GLib or a D-Bus library", async () => {
    const path = bus.address.match(/unix:path=([^,;]+)/)[1];
    const escaped = [...path].map((c) => `%${c.charCodeAt(0).toString(16).padStart(2, "0")}`).join("");
    const addresses = [bus.address, `tcp:host=127.0.0.1,port=9;${bus.address}`, `unix:guid=0,path=${escaped}`];
    for (const address of addresses) {
      for (const [args, stdout] of [
        [["--status"], "paused 0:10:00\n"],
        [["--status", "--json"], '{"state":"paused"}\n'],
      ]) {
        // The loader names every library it loads, the handed-over client's too.
        const answer = await velmo({ ...env, DBUS_SESSION_BUS_ADDRESS: address, LD_DEBUG: "libs" }, args);
        assert.equal(answer.code, 0, `${address} ${args}: ${answer.stderr}`);
        assert.equal(answer.stdout, stdout, address);
        assert.doesNotMatch(answer.stderr, /lib(glib|gio|dbus)/, `${address}: loaded a library it needs not`);
      }
    }
  });

  test("an address it cannot use is handed to the full client, which says so", async () => {
    const answer = await velmo({ ...env, DBUS_SESSION_BUS_ADDRESS: "disabled:", LD_DEBUG: "libs" }, ["--status"]);
    assert.equal(answer.code, 1);
    assert.match(answer.stderr, /libgio/, "velmo-remote took over");
    assert.match(answer.stderr, /velmo: there is no session bus/);
  });

  test("a failure of the running Velmo prints its message and exits 1", async () => {
    await run(
      "gdbus",
      ["call", "--session", "--dest", "app.velmo.Velmo", "--object-path", "/app/velmo/Velmo",
       "--method", "org.freedesktop.DBus.Mock.AddMethod", "app.velmo.Velmo.Status", "Get", "b", "s",
       "raise dbus.exceptions.DBusException('the data is locked', name='org.freedesktop.DBus.Error.Failed')"],
      { env },
    );
    const answer = await velmo(env, ["--status"]);
    assert.equal(answer.code, 1);
    assert.equal(answer.stdout, "");
    assert.equal(answer.stderr, "velmo: the data is locked\n");
  });
});
