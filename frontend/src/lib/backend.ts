// Thin wrappers over the functions the desktop shell publishes before the
// page's script runs. They neither catch rejections nor convert results:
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

/** Stored settings, each value already decoded from its JSON text. */
export type SettingsMap = Record<string, unknown>;

export type BackendApi = {
  EnterMiniWindow(): Promise<null>;
  ExitMiniWindow(): Promise<null>;
  GetContributions(days: number): Promise<DayTotal[]>;
  GetSettings(): Promise<SettingsMap>;
  GetSummary(): Promise<Summary>;
  GetVersion(): Promise<string>;
  ImportWallpaper(): Promise<Wallpaper>;
  ListWallpapers(): Promise<Wallpaper[]>;
  SaveSession(session: Session): Promise<Session>;
  SetSetting(key: string, value: string): Promise<null>;
};

declare global {
  interface Window {
    velmo: { App: BackendApi };
  }
}

const api = (): BackendApi => window.velmo.App;

export const EnterMiniWindow = () => api().EnterMiniWindow();
export const ExitMiniWindow = () => api().ExitMiniWindow();
export const GetContributions = (days: number) => api().GetContributions(days);
export const GetSettings = () => api().GetSettings();
export const GetSummary = () => api().GetSummary();
export const GetVersion = () => api().GetVersion();
export const ImportWallpaper = () => api().ImportWallpaper();
export const ListWallpapers = () => api().ListWallpapers();
export const SaveSession = (session: Session) => api().SaveSession(session);
export const SetSetting = (key: string, value: string) => api().SetSetting(key, value);
