import { vi } from "vitest";
import type { BackendApi, Session, SyncStatus } from "@/lib/backend";

// A stand-in for the functions the desktop shell publishes. Every method
// resolves with an empty answer unless a test overrides it.
export function installFakeBackend(overrides: Partial<BackendApi> = {}) {
  const api = {
    ChooseSyncFolder: vi.fn(async () => SYNC_OFF),
    DeleteSession: vi.fn(async (id: number) => ({ ...EMPTY_SESSION, id })),
    EnterMiniWindow: vi.fn(async () => null),
    ExitMiniWindow: vi.fn(async () => null),
    ExportSessions: vi.fn(async () => null),
    GetContributions: vi.fn(async () => []),
    GetDailyTotals: vi.fn(async () => []),
    GetGlobalShortcut: vi.fn(async () => ({ accelerator: "", state: "off" as const, message: "" })),
    GetLabelTotals: vi.fn(async () => []),
    GetMinuteMs: vi.fn(async () => 60_000),
    GetRecentLabels: vi.fn(async () => []),
    GetReport: vi.fn(async () => ({ totalSec: 0, sessions: 0, days: 0, dailyAverageSec: 0, goalDays: 0, labels: [] })),
    GetRecoveryReport: vi.fn(async () => null),
    GetSettings: vi.fn(async () => ({})),
    GetSummary: vi.fn(async () => ({
      todaySec: 0,
      weekSec: 0,
      monthSec: 0,
      totalSec: 0,
      sessions: 0,
      streakDay: 0,
    })),
    GetSyncStatus: vi.fn(async () => SYNC_OFF),
    GetVersion: vi.fn(async () => "1.0.0"),
    ImportSessions: vi.fn(async () => null),
    ImportWallpaper: vi.fn(async () => ({ name: "", url: "" })),
    ListSessions: vi.fn(async () => []),
    ListSessionsWithLabel: vi.fn(async () => []),
    ListWallpapers: vi.fn(async () => []),
    ReportStopwatch: vi.fn(async () => null),
    Notify: vi.fn(async () => null),
    RestoreSession: vi.fn(async (session: Session) => session),
    SaveSession: vi.fn(async (session) => ({ ...session, id: 1 })),
    SetDeviceName: vi.fn(async (name: string) => ({ ...SYNC_OFF, deviceName: name })),
    SetGlobalShortcut: vi.fn(async (accelerator: string) => ({
      accelerator,
      state: accelerator ? ("active" as const) : ("off" as const),
      message: "",
    })),
    SetSetting: vi.fn(async () => null),
    StopSync: vi.fn(async () => SYNC_OFF),
    TakeIdleStretch: vi.fn(async () => null),
    UpdateSession: vi.fn(async (session: Session) => ({ ...session, endedAt: session.startedAt + session.durationSec })),
    WatchIdle: vi.fn(async () => false),
    ...overrides,
  } satisfies BackendApi;
  window.velmo = { App: api };
  return api;
}

export const SYNC_OFF: SyncStatus = {
  folder: "",
  deviceId: "0123456789abcdef0123456789abcdef",
  deviceName: "desk",
  state: "off",
  problem: "",
  notice: "",
  lastWrite: 0,
  lastRead: 0,
  revision: 0,
  computers: [],
};

const EMPTY_SESSION: Session = {
  id: 0,
  startedAt: 0,
  endedAt: 0,
  durationSec: 0,
  plannedSec: 0,
  label: "",
  completed: false,
};
