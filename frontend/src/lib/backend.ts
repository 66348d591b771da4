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

export const EnterMiniWindow = () => call("EnterMiniWindow");
export const ExitMiniWindow = () => call("ExitMiniWindow");
export const GetContributions = (days: number) => call("GetContributions", days);
export const GetSettings = () => call("GetSettings");
export const GetSummary = () => call("GetSummary");
export const GetVersion = () => call("GetVersion");
export const ImportWallpaper = () => call("ImportWallpaper");
export const ListWallpapers = () => call("ListWallpapers");
export const SaveSession = (session: Session) => call("SaveSession", session);
export const SetSetting = (key: string, value: string) => call("SetSetting", key, value);
