import { describe, expect, it } from "vitest";
import pageHtml from "../../index.html?raw";

describe("the page before its script runs", () => {
  // The light theme's white body would flash while the script loads.
  it("is already in the dark theme", () => {
    const page = new DOMParser().parseFromString(pageHtml, "text/html");
    expect(page.documentElement.classList.contains("dark")).toBe(true);
  });
});
