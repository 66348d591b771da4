// A WebKitWebDriver of a test's own, on 127.0.0.1: one driver runs one
// session, so a test with two apps at once needs a second driver.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { waitFor } from "./wait.mjs";

export async function startWebDriver() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  const child = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}`;
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    await exited;
  };
  try {
    await waitFor(() => fetch(`${url}/status`).then((r) => r.ok, () => false), { message: "the second WebKitWebDriver" });
  } catch (error) {
    await stop();
    throw error;
  }
  return { url, stop };
}
