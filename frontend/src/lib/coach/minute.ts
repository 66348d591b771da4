import { GetMinuteMs } from "@/lib/backend";

export const REAL_MINUTE_MS = 60_000;

let minuteMs = REAL_MINUTE_MS;

/**
 * The length of a minute for plans, breaks, idle time and the shortest saved
 * run: a real minute, except in the test build started with
 * VELMO_TEST_MINUTE_MS, where real-app tests shorten it.
 */
export const minute = () => minuteMs;

/** Asks the back end once at start-up; a failure keeps real minutes. */
export async function loadMinute() {
  try {
    const answer = await GetMinuteMs();
    if (Number.isInteger(answer) && answer > 0) minuteMs = answer;
  } catch {
    // real minutes
  }
}

/** For tests. */
export const setMinuteForTests = (ms: number) => {
  minuteMs = ms;
};
