import { GetContributions, GetSummary, type DayTotal, type Summary } from "@/lib/backend";
import { askedAhead } from "@/lib/askedAhead";
import { followAnswer, type FollowedAnswer } from "@/lib/useBackendAnswer";

export type StatsAnswers = { summary: FollowedAnswer<Summary>; days: FollowedAnswer<DayTotal[]> };

const ahead = askedAhead<StatsAnswers>();

function ask(): StatsAnswers {
  return { summary: followAnswer(GetSummary()), days: followAnswer(GetContributions(365)) };
}

/**
 * Asks for the statistics as the user heads for the screen (a key, a hover,
 * a click), so the calls run while the previous screen leaves.
 */
export function askStatsAhead() {
  ahead.start(ask);
}

/** The answers asked for ahead when still fresh, or a new question. */
export function takeStatsAnswers(): StatsAnswers {
  return ahead.take() ?? ask();
}
