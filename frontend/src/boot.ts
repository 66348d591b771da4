// The page's entry. The style sheet alone draws the first frame (the default
// wallpaper under its veil, see #root:empty); the page's script is fetched,
// read and run only after that frame is up, instead of holding it back.
import "@/styles/index.css";

const loadPage = () => void import("./main");

// A hidden window draws no frames: the page must still load, to answer the
// desktop's commands.
if (document.visibilityState === "hidden") loadPage();
else requestAnimationFrame(() => setTimeout(loadPage));
