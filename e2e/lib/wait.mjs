// Polls `probe` until it returns a truthy value (which it resolves with) or
// `timeout` ms pass; then rejects with `message` and the last value seen.
// Window managers apply geometry changes asynchronously: wait, never read once.
export async function waitFor(probe, { timeout = 10000, interval = 50, message = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${message}; last seen: ${formatLast(last)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

function formatLast(value) {
  if (value instanceof Error) return value.message;
  try {
    return JSON.stringify(value);
  } catch {
    return String(value);
  }
}
