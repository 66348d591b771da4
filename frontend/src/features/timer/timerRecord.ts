/** A lap: its number, counted from 1, and the run's elapsed time when it was taken. */
export type Lap = { index: number; elapsedMs: number };

export type RestoredRun = {
  accumulatedMs: number;
  sessionStartUnix: number;
  laps: Lap[];
  label: string;
  plannedMinutes: number;
};

const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

const isLap = (value: unknown): value is Lap =>
  typeof value === "object" &&
  value !== null &&
  isFiniteNumber((value as Lap).index) &&
  isFiniteNumber((value as Lap).elapsedMs);

/**
 * Decodes the in-progress record. Text that is not JSON, or JSON null, is
 * "unreadable" (the caller drops it); a record without a positive elapsed
 * time is "unusable" (left alone). Fields of the wrong type fall back to
 * their idle values rather than poisoning the clock arithmetic.
 */
export function readTimerRecord(text: string): RestoredRun | "unreadable" | "unusable" {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return "unreadable";
  }
  if (parsed === null) return "unreadable";
  const record = parsed as Record<string, unknown>;
  if (!isFiniteNumber(record.accumulatedMs) || record.accumulatedMs <= 0) return "unusable";
  return {
    accumulatedMs: record.accumulatedMs,
    sessionStartUnix: isFiniteNumber(record.sessionStartUnix) ? record.sessionStartUnix : 0,
    laps: Array.isArray(record.laps) && record.laps.every(isLap) ? record.laps : [],
    label: typeof record.label === "string" ? record.label : "",
    plannedMinutes:
      isFiniteNumber(record.plannedMinutes) && record.plannedMinutes >= 0 ? Math.floor(record.plannedMinutes) : 0,
  };
}
