import { create } from "zustand";
import { EnterMiniWindow, ExitMiniWindow } from "@/lib/backend";
import { fireAndForget } from "@/lib/fireAndForget";

type MiniModeState = {
  mini: boolean;
  toggleMini(): void;
};

export const useMiniModeStore = create<MiniModeState>()((set, get) => ({
  mini: false,

  toggleMini() {
    const mini = !get().mini;
    // The layout switches now; the window follows whenever the back end gets to it.
    set({ mini });
    fireAndForget(mini ? EnterMiniWindow : ExitMiniWindow);
  },
}));

/** Puts compact mode back to its page-load state; for tests. */
export const resetMiniModeStore = () => useMiniModeStore.setState({ mini: false });
