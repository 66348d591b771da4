import { render, screen } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { installFakeBackend, SYNC_OFF } from "@/test/fakeBackend";
import { SyncSection } from "./SyncSection";

const syncing = {
  ...SYNC_OFF,
  folder: "/home/me/Sync",
  state: "syncing" as const,
  lastWrite: 1_700_000_000,
  lastRead: 1_700_000_060,
  computers: [{ id: "f".repeat(32), name: "laptop", lastActivity: 1_700_000_030 }],
};

describe("SyncSection", () => {
  it("chooses a folder, shows the other computers and stops syncing", async () => {
    const api = installFakeBackend({ ChooseSyncFolder: vi.fn(async () => syncing) });
    const user = userEvent.setup();
    render(<SyncSection />);

    expect(await screen.findByTestId("sync-state")).toHaveTextContent("Not syncing");
    expect(screen.getByTestId("sync-last-write")).toHaveTextContent("never");
    await user.click(screen.getByRole("button", { name: /choose folder/i }));
    expect(screen.getByTestId("sync-state")).toHaveTextContent("Syncing");
    expect(screen.getByTestId("sync-folder")).toHaveTextContent("/home/me/Sync");
    expect(screen.getByRole("list", { name: "Other computers" })).toHaveTextContent("laptop");

    await user.click(screen.getByRole("button", { name: "Stop syncing" }));
    expect(api.StopSync).toHaveBeenCalledOnce();
    expect(screen.getByTestId("sync-state")).toHaveTextContent("Not syncing");
    expect(screen.queryByRole("button", { name: "Stop syncing" })).toBeNull();
  });

  it("renames this computer on Enter and shows why a change was refused", async () => {
    const api = installFakeBackend({
      GetSyncStatus: vi.fn(async () => ({ ...syncing, state: "paused" as const, problem: "The sync folder is not there: /x" })),
    });
    const user = userEvent.setup();
    render(<SyncSection />);

    expect(await screen.findByTestId("sync-state")).toHaveTextContent("Paused: The sync folder is not there: /x");
    const name = screen.getByRole("textbox", { name: "This computer" });
    await user.clear(name);
    await user.type(name, "study{Enter}");
    expect(api.SetDeviceName).toHaveBeenCalledWith("study");
    expect(name).toHaveValue("study");

    vi.mocked(api.ChooseSyncFolder).mockRejectedValueOnce("the window is closed");
    await user.click(screen.getByRole("button", { name: /choose folder/i }));
    expect(screen.getByRole("alert")).toHaveTextContent("the window is closed");
  });
});
