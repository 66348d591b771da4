import { BreakCountdown } from "@/features/breaks/BreakCountdown";
import { GoalProgress } from "@/features/goals/GoalProgress";
import { TimerScreen } from "@/features/timer/TimerScreen";

const goalUnderClock = (runSec: number) => <GoalProgress runSec={runSec} />;

/** The timer screen with today's goal under the clock and the break's countdown. */
export function HomeScreen() {
  return <TimerScreen underClock={goalUnderClock} aside={<BreakCountdown />} />;
}
