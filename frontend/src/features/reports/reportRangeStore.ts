import { create } from "zustand";
import type { DayRange } from "@/lib/dayRange";
import { presetRange, type RangeChoice } from "./reportRanges";

type ReportRange = {
  choice: RangeChoice;
  /** The two dates of the "Dates" choice. */
  dates: DayRange;
  choose(choice: RangeChoice): void;
  setDates(dates: DayRange): void;
};

const initial = () => ({ choice: "this-week" as RangeChoice, dates: presetRange("this-month", new Date())! });

// Kept for the page's life: back from the history a report opened, the same range shows.
export const useReportRange = create<ReportRange>()((set) => ({
  ...initial(),
  choose: (choice) => set({ choice }),
  setDates: (dates) => set({ dates }),
}));

/** Back to the page-load range; for tests. */
export const resetReportRange = () => useReportRange.setState(initial());
