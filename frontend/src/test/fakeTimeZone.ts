import { onTestFinished } from "vitest";

/** Runs the rest of the test in `zone` (local dates, daylight saving); the zone before comes back after. */
export function fakeTimeZone(zone: string) {
  const before = process.env.TZ;
  process.env.TZ = zone;
  onTestFinished(() => {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });
}
