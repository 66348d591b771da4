import { act, screen } from "@/test/render";
import { describe, expect, it } from "vitest";
import type { BackendApi } from "@/lib/backend";
import { installFakeBackend } from "@/test/fakeBackend";
import { expectToastText, renderToaster } from "@/test/renderToaster";
import { announceRecovery } from "./recoveryNotice";

const DAMAGED = "/home/me/.config/Velmo/velmo.db.damaged-20261216-093000";

async function announceWith(GetRecoveryReport: BackendApi["GetRecoveryReport"]) {
  installFakeBackend({ GetRecoveryReport });
  renderToaster();
  await act(() => announceRecovery());
}

describe("announceRecovery", () => {
  it.each([
    ["a backup", "velmo-2026-12-15.db", "Your database was damaged. Restored the backup velmo-2026-12-15.db."],
    ["no backup", "", "Your database was damaged and no backup was found. Velmo started empty."],
  ])("with %s restored, says what happened and where the damaged file is, until dismissed", async (_, restoredBackup, title) => {
    await announceWith(async () => ({ damagedFile: DAMAGED, restoredBackup }));
    await expectToastText(title);
    expect(screen.getByText(`The damaged file was kept at ${DAMAGED}.`)).toBeVisible();
    expect(screen.getByRole("button", { name: "Close" })).toBeVisible();
  });

  it.each([
    ["nothing to report", async () => null],
    ["the call failing", async () => Promise.reject("the session store is not available")],
  ])("shows nothing on %s", async (_, answer) => {
    await announceWith(answer);
    expect(document.querySelector("[data-sonner-toast]")).toBeNull();
  });
});
