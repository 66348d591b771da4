import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { render, screen } from "@/test/render";
import { SettingsScreen } from "./SettingsScreen";

describe("the Language setting", () => {
  it("speaks the chosen language at once, stores it, and follows the system again", async () => {
    const backend = installFakeBackend();
    const user = userEvent.setup();
    render(<SettingsScreen />);

    await user.selectOptions(screen.getByRole("combobox", { name: "Language" }), "Deutsch");
    expect(await screen.findByRole("heading", { name: "Einstellungen" })).toBeInTheDocument();
    expect(screen.getByRole("switch", { name: "Ziffernanimation" })).toBeInTheDocument();
    expect(document.documentElement.lang).toBe("de");
    expect(backend.SetSetting).toHaveBeenLastCalledWith("language", '"de"');

    // jsdom's own preferred language is American English.
    await user.selectOptions(screen.getByRole("combobox", { name: "Sprache" }), "System");
    expect(await screen.findByRole("heading", { name: "Settings" })).toBeInTheDocument();
    expect(backend.SetSetting).toHaveBeenLastCalledWith("language", '"system"');
  });

  it("names each language in itself", () => {
    installFakeBackend();
    render(<SettingsScreen />);
    const names = screen.getAllByRole("option").map((option) => option.textContent);
    expect(names).toEqual(expect.arrayContaining(["System", "English", "Deutsch", "Français", "Español", "Português (Brasil)", "Italiano", "日本語"]));
  });
});
