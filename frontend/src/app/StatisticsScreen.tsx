import { ReportCard } from "@/features/reports/ReportCard";
import { StatsScreen } from "@/features/stats/StatsScreen";

/** The statistics with the range report; fetched with it when the user heads for the screen. */
export function StatisticsScreen() {
  return <StatsScreen report={<ReportCard />} />;
}
