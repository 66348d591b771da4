// The page's entry. The style sheet alone draws the first frame (the default
// wallpaper under its veil, see #root:empty); the page's script is fetched,
// read and run only after that frame is up, instead of holding it back.
import "@/styles/index.css";

// Importing twice runs the page once.
const loadPage = () => void import("./main");

// A hidden window draws no frames: the page must still load, to answer the
// desktop's commands, whether it starts hidden or is hidden before its first
// frame.
if (document.visibilityState === "hidden") {
  loadPage();
} else {
  requestAnimationFrame(() => setTimeout(loadPage));
  document.addEventListener("visibilitychange", loadPage, { once: true });
}
