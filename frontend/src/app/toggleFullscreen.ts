/** Enters or leaves fullscreen of the whole page; a refusal is ignored. */
export function toggleFullscreen() {
  try {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  } catch {
    // An engine without the Fullscreen API: F does nothing.
  }
}
