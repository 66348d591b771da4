import { GetContributions, GetSummary, onCallSucceeded, type DayTotal, type Summary } from "@/lib/backend";
import { followAnswer, type FollowedAnswer } from "@/lib/useBackendAnswer";

export type StatsAnswers = { summary: FollowedAnswer<Summary>; days: FollowedAnswer<DayTotal[]> };

// Answers asked for ahead are used only this soon after: the screen opens
// within a transition of the key press or click that asked.
const FRESH_MS = 3000;

let ahead: { answers: StatsAnswers; askedAt: number } | undefined;

function ask(): StatsAnswers {
  return { summary: followAnswer(GetSummary()), days: followAnswer(GetContributions(365)) };
}

/**
 * Asks for the statistics as the user heads for the screen (a key, a hover,
 * a click), so the calls run while the previous screen leaves.
 */
export function askStatsAhead() {
  if (ahead && performance.now() - ahead.askedAt < FRESH_MS) return;
  ahead = { answers: ask(), askedAt: performance.now() };
}

/** The answers asked for ahead when still fresh, or a new question. */
export function takeStatsAnswers(): StatsAnswers {
  const fresh = ahead && performance.now() - ahead.askedAt < FRESH_MS ? ahead.answers : undefined;
  ahead = undefined;
  return fresh ?? ask();
}

// A change to the stored sessions makes answers asked before it stale.
onCallSucceeded((method) => {
  if (!method.startsWith("Get") && !method.startsWith("List")) ahead = undefined;
});
