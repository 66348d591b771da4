import { vi } from "vitest";
import type { BackendApi } from "@/lib/backend";

// A stand-in for the functions the desktop shell publishes. Every method
// resolves with an empty answer unless a test overrides it.
export function installFakeBackend(overrides: Partial<BackendApi> = {}) {
  const api = {
    EnterMiniWindow: vi.fn(async () => null),
    ExitMiniWindow: vi.fn(async () => null),
    GetContributions: vi.fn(async () => []),
    GetSettings: vi.fn(async () => ({})),
    GetSummary: vi.fn(async () => ({
      todaySec: 0,
      weekSec: 0,
      monthSec: 0,
      totalSec: 0,
      sessions: 0,
      streakDay: 0,
    })),
    GetVersion: vi.fn(async () => "1.0.0"),
    ImportWallpaper: vi.fn(async () => ({ name: "", url: "" })),
    ListWallpapers: vi.fn(async () => []),
    SaveSession: vi.fn(async (session) => ({ ...session, id: 1 })),
    SetSetting: vi.fn(async () => null),
    ...overrides,
  } satisfies BackendApi;
  window.velmo = { App: api };
  return api;
}
