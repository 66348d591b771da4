import { render, screen } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { expect, it } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { acceleratorLabel, acceleratorOf } from "./accelerator";
import { DesktopSettings } from "./DesktopSettings";

it("turns key presses into accelerators only when they carry Ctrl, Alt or Super", () => {
  const press = (code: string, mods: Partial<KeyboardEvent> = {}) =>
    acceleratorOf({ key: "", code, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...mods });
  expect(press("Space", { ctrlKey: true, altKey: true })).toBe("<Control><Alt>space");
  expect(press("KeyP", { metaKey: true, shiftKey: true })).toBe("<Shift><Super>p");
  expect(press("F9", { altKey: true })).toBe("<Alt>F9");
  expect(press("KeyP", { shiftKey: true })).toBeNull();
  expect(press("ControlLeft", { ctrlKey: true })).toBeNull();
  expect(acceleratorLabel("<Control><Alt>space")).toBe("Ctrl+Alt+Space");
});

it("records a shortcut, shows when another application holds it, and writes the panel switches", async () => {
  const backend = installFakeBackend({
    GetSettings: async () => ({ closeToPanel: true }),
    SetGlobalShortcut: async (accelerator) =>
      accelerator === "<Control>k"
        ? { accelerator, state: "taken", message: "Ctrl+K is taken by another application" }
        : { accelerator, state: "active", message: "" },
  });
  const user = userEvent.setup();
  render(<DesktopSettings />);

  await user.click(await screen.findByRole("button", { name: "Shortcut" }));
  await user.keyboard("{Control>}{Alt>} {/Alt}{/Control}");
  expect(await screen.findByRole("button", { name: "Shortcut" })).toHaveTextContent("Ctrl+Alt+Space");

  await user.click(screen.getByRole("button", { name: "Shortcut" }));
  await user.keyboard("{Control>}k{/Control}");
  expect(await screen.findByRole("status")).toHaveTextContent("Ctrl+K is taken by another application");

  expect(screen.getByRole("switch", { name: "Keep running in the panel when the window is closed" })).toBeChecked();
  await user.click(screen.getByRole("switch", { name: "Show in the panel" }));
  expect(backend.SetSetting).toHaveBeenCalledWith("panelIcon", "false");
});

it("where no application gets a global key, offers the command to bind instead", async () => {
  installFakeBackend({
    GetGlobalShortcut: async () => ({ accelerator: "", state: "unavailable", message: "Bind velmo --toggle yourself." }),
  });
  render(<DesktopSettings />);
  expect(await screen.findByText("velmo --toggle")).toBeInTheDocument();
  expect(screen.queryByRole("button", { name: "Shortcut" })).not.toBeInTheDocument();
});
