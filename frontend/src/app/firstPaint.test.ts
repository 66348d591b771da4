import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { DEFAULT_BACKGROUND, PRESET_WALLPAPERS } from "@/lib/appearance/catalogues";
import pageHtml from "../../index.html?raw";

// Read from disk: the test run hands style sheets to the page empty.
const pageCss = readFileSync(`${import.meta.dirname}/../styles/index.css`, "utf8");

const page = new DOMParser().parseFromString(pageHtml, "text/html");

describe("the page before its script runs", () => {
  // The page's colours hang on "dark": without it a white body would flash while the script loads.
  it("is already in the dark theme", () => {
    expect(page.documentElement.classList.contains("dark")).toBe(true);
  });

  // Any other picture would show for a moment, then change under the user.
  it("fetches and shows the wallpaper the background layer starts with", () => {
    const defaultUrl = PRESET_WALLPAPERS.find((w) => w.id === DEFAULT_BACKGROUND.value)!.url;
    const preloaded = page.querySelector('link[rel="preload"][as="image"]')!.getAttribute("href");
    expect(preloaded).toBe(defaultUrl);
    const emptyRoot = /#root:empty\s*\{([^}]*)\}/.exec(pageCss)![1];
    expect(emptyRoot).toContain(`url("..${defaultUrl.replace(/^\/src/, "")}")`);
    expect(emptyRoot).toContain("rgb(0 0 0 / 0.4)");
  });
});
