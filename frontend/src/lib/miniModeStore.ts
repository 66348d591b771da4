import { create } from "zustand";
import { EnterMiniWindow, ExitMiniWindow } from "@/lib/backend";

type MiniModeState = {
  mini: boolean;
  toggleMini(): void;
};

export const useMiniModeStore = create<MiniModeState>()((set, get) => ({
  mini: false,

  toggleMini() {
    const mini = !get().mini;
    // The layout switches now; the window follows whenever the back end gets
    // to it, and a refusal (logged by the call) leaves the layout switched.
    set({ mini });
    (mini ? EnterMiniWindow : ExitMiniWindow)().catch(() => {});
  },
}));

/** Puts compact mode back to its page-load state; for tests. */
export const resetMiniModeStore = () => useMiniModeStore.setState({ mini: false });
