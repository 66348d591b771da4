// Thin wrappers over the functions the desktop shell publishes before the
// page's script runs. They neither swallow rejections nor convert results:
// callers decide what a failure means to them.

export type Session = {
  id: number;
  startedAt: number;
  endedAt: number;
  durationSec: number;
  plannedSec: number;
  label: string;
  completed: boolean;
};

export type DayTotal = { date: string; seconds: number };

export type Summary = {
  todaySec: number;
  weekSec: number;
  monthSec: number;
  totalSec: number;
  sessions: number;
  streakDay: number;
};

export type Wallpaper = { name: string; url: string };

export type LabelTotal = { label: string; seconds: number; sessions: number };

/** Where an export went; the answer is null when the user cancelled the save dialog. */
export type ExportResult = { path: string; count: number };

export type ImportResult = { added: number; skipped: number };

/** A range's focus: sum, days (what the average divides by), goal days and labels ("" is none). */
export type Report = {
  totalSec: number;
  sessions: number;
  days: number;
  dailyAverageSec: number;
  goalDays: number;
  labels: LabelTotal[];
};

/** A stretch without input while the stopwatch ran: when it began, and its length (sleep left out). */
export type IdleStretch = { startedAt: number; lengthMs: number };

export type ExportFormat = "csv" | "json";

/**
 * A damaged database found at start-up: where it was moved, and the backup
 * file name put in its place ("" when there was none and Velmo started empty).
 */
export type RecoveryReport = { damagedFile: string; restoredBackup: string };

/** Another computer seen in the sync folder; its last activity in Unix seconds. */
export type SyncComputer = { id: string; name: string; lastActivity: number };

/**
 * Sync through a folder the user's own file sync carries. `state` is "off",
 * "syncing" or "paused" (with `problem` saying why); times are Unix seconds,
 * 0 for never; `revision` grows whenever a merge changed a session.
 */
export type SyncStatus = {
  folder: string;
  deviceId: string;
  deviceName: string;
  state: "off" | "syncing" | "paused";
  problem: string;
  notice: string;
  lastWrite: number;
  lastRead: number;
  revision: number;
  computers: SyncComputer[];
};

/** The "Start or pause from anywhere" key: GTK accelerator text ("" for off) and how it stands. */
export type ShortcutStatus = {
  accelerator: string;
  state: "off" | "active" | "taken" | "invalid" | "unavailable";
  /** Why it is not active, for the user. */
  message: string;
};

/** Stored settings, each value already decoded from its JSON text. */
export type SettingsMap = Record<string, unknown>;

export type BackendApi = {
  ChooseSyncFolder(): Promise<SyncStatus>;
  DeleteSession(id: number): Promise<Session>;
  EnterMiniWindow(): Promise<null>;
  ExitMiniWindow(): Promise<null>;
  ExportSessions(format: ExportFormat): Promise<ExportResult | null>;
  GetContributions(days: number): Promise<DayTotal[]>;
  /** Totals of the local days with focus among sessions starting in [from, to], both ends included. */
  GetDailyTotals(from: number, to: number): Promise<DayTotal[]>;
  GetGlobalShortcut(): Promise<ShortcutStatus>;
  /** Whether idle time can be read here; then watches for it while the stopwatch runs (0 minutes: stops). */
  WatchIdle(minutes: number, runId: number): Promise<boolean>;
  /** The idle stretch that ended since the last call, if any. */
  TakeIdleStretch(): Promise<IdleStretch | null>;
  GetLabelTotals(from: number, to: number): Promise<LabelTotal[]>;
  GetMinuteMs(): Promise<number>;
  GetReport(from: number, to: number, dailyGoalSec: number): Promise<Report>;
  GetRecentLabels(limit: number): Promise<string[]>;
  GetRecoveryReport(): Promise<RecoveryReport | null>;
  GetSettings(): Promise<SettingsMap>;
  GetSummary(): Promise<Summary>;
  GetSyncStatus(): Promise<SyncStatus>;
  GetVersion(): Promise<string>;
  ImportSessions(): Promise<ImportResult | null>;
  ImportWallpaper(): Promise<Wallpaper>;
  /** Sessions with from <= startedAt < to, newest first; never splits one start second. */
  ListSessions(from: number, to: number, limit: number): Promise<Session[]>;
  ListSessionsWithLabel(label: string, from: number, to: number, limit: number): Promise<Session[]>;
  ListWallpapers(): Promise<Wallpaper[]>;
  /** The stopwatch's state as a JSON text, at each change (see app/desktopLink). */
  ReportStopwatch(report: string): Promise<null>;
  /** A desktop notification; buttons by name: "take-break", "keep-going", "pause". */
  Notify(id: string, title: string, body: string, buttons: string[]): Promise<null>;
  RestoreSession(session: Session): Promise<Session>;
  SaveSession(session: Session): Promise<Session>;
  SetDeviceName(name: string): Promise<SyncStatus>;
  SetGlobalShortcut(accelerator: string): Promise<ShortcutStatus>;
  SetSetting(key: string, value: string): Promise<null>;
  StopSync(): Promise<SyncStatus>;
  UpdateSession(session: Session): Promise<Session>;
};

declare global {
  interface Window {
    /** Published by the shell; `windowSeen` as useWindowSeen.ts says. */
    velmo: { App: BackendApi; windowSeen?: boolean };
  }
}

type Method = keyof BackendApi;

const successListeners = new Set<(method: Method) => void>();

/**
 * Runs `listener` after every call that resolves; returns the unsubscribe.
 * A failed save waits for a sign that the back end works again.
 */
export function onCallSucceeded(listener: (method: Method) => void): () => void {
  successListeners.add(listener);
  return () => successListeners.delete(listener);
}

/**
 * Calls a bound method. A rejection is logged with the method's name (the
 * caller still receives it), and a missing bridge rejects rather than throws.
 */
function call<M extends Method>(method: M, ...args: Parameters<BackendApi[M]>): ReturnType<BackendApi[M]> {
  const settled = new Promise((resolve) =>
    resolve((window.velmo.App[method] as (...a: unknown[]) => Promise<unknown>)(...args)),
  ).then(
    (value) => {
      for (const listener of successListeners) listener(method);
      return value;
    },
    (reason: unknown) => {
      console.error(`Velmo: ${method} failed:`, reason);
      throw reason;
    },
  );
  return settled as ReturnType<BackendApi[M]>;
}

export const ChooseSyncFolder = () => call("ChooseSyncFolder");
export const DeleteSession = (id: number) => call("DeleteSession", id);
export const EnterMiniWindow = () => call("EnterMiniWindow");
export const ExitMiniWindow = () => call("ExitMiniWindow");
export const ExportSessions = (format: ExportFormat) => call("ExportSessions", format);
export const GetContributions = (days: number) => call("GetContributions", days);
export const GetDailyTotals = (from: number, to: number) => call("GetDailyTotals", from, to);
export const GetGlobalShortcut = () => call("GetGlobalShortcut");
export const GetLabelTotals = (from: number, to: number) => call("GetLabelTotals", from, to);
export const GetMinuteMs = () => call("GetMinuteMs");
export const GetReport = (from: number, to: number, dailyGoalSec: number) => call("GetReport", from, to, dailyGoalSec);
export const ListSessionsWithLabel = (label: string, from: number, to: number, limit: number) =>
  call("ListSessionsWithLabel", label, from, to, limit);
export const Notify = (id: string, title: string, body: string, buttons: string[]) =>
  call("Notify", id, title, body, buttons);
export const TakeIdleStretch = () => call("TakeIdleStretch");
export const WatchIdle = (minutes: number, runId: number) => call("WatchIdle", minutes, runId);
export const GetRecentLabels = (limit: number) => call("GetRecentLabels", limit);
export const GetRecoveryReport = () => call("GetRecoveryReport");
export const GetSettings = () => call("GetSettings");
export const GetSummary = () => call("GetSummary");
export const GetSyncStatus = () => call("GetSyncStatus");
export const GetVersion = () => call("GetVersion");
export const ImportSessions = () => call("ImportSessions");
export const ImportWallpaper = () => call("ImportWallpaper");
export const ListSessions = (from: number, to: number, limit: number) => call("ListSessions", from, to, limit);
export const ListWallpapers = () => call("ListWallpapers");
export const ReportStopwatch = (report: string) => call("ReportStopwatch", report);
export const RestoreSession = (session: Session) => call("RestoreSession", session);
export const SaveSession = (session: Session) => call("SaveSession", session);
export const SetDeviceName = (name: string) => call("SetDeviceName", name);
export const SetGlobalShortcut = (accelerator: string) => call("SetGlobalShortcut", accelerator);
export const SetSetting = (key: string, value: string) => call("SetSetting", key, value);
export const StopSync = () => call("StopSync");
export const UpdateSession = (session: Session) => call("UpdateSession", session);
