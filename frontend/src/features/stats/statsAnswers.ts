import { GetContributions, GetSummary, onCallSucceeded, type DayTotal, type Summary } from "@/lib/backend";

export type StatsAnswers = { summary: Promise<Summary>; days: Promise<DayTotal[]> };

// Answers asked for ahead are used only this soon after: the screen opens
// within a transition of the key press or click that asked.
const FRESH_MS = 3000;

let ahead: { answers: StatsAnswers; askedAt: number } | undefined;

function ask(): StatsAnswers {
  return { summary: GetSummary(), days: GetContributions(365) };
}

/**
 * Asks for the statistics as the user heads for the screen (a key, a hover,
 * a click), so the calls run while the previous screen leaves.
 */
export function askStatsAhead() {
  if (ahead && performance.now() - ahead.askedAt < FRESH_MS) return;
  const answers = ask();
  // Nobody may take them: a failure is already logged by the call itself.
  answers.summary.catch(() => {});
  answers.days.catch(() => {});
  ahead = { answers, askedAt: performance.now() };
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
