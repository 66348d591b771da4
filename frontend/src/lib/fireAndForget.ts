/**
 * Starts a back-end call whose outcome the page does not need. A rejection,
 * or a missing bridge that throws at once, is swallowed so the caller's own
 * state change always completes.
 */
export function fireAndForget(call: () => Promise<unknown>) {
  try {
    call().catch(() => {});
  } catch {
    // No bridge on this page: nothing to send to.
  }
}
