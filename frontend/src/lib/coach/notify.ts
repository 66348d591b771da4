import { msg } from "@lingui/core/macro";
import { i18n, type MessageDescriptor } from "@lingui/core";
import { toast } from "sonner";
import { Notify } from "@/lib/backend";
import { useCoachSettings } from "./coachSettings";

/** What a notification's button does; the same names reach the page from the desktop. */
export type CoachAction = "take-break" | "keep-going" | "toggle";

const BUTTON_LABELS: Record<CoachAction, MessageDescriptor> = {
  "take-break": msg`Take a break`,
  "keep-going": msg`Keep going`,
  toggle: msg`Pause`,
};
// The back end's names for the same buttons.
const BUTTON_NAMES: Record<CoachAction, string> = { "take-break": "take-break", "keep-going": "keep-going", toggle: "pause" };

export type CoachNotice = { id: string; title: string; body: string; buttons?: CoachAction[] };

const handlers = new Map<CoachAction, () => void>();

/** What the page does for an action, from a toast's button or a notification's. */
export function handleCoachAction(action: CoachAction, handler: () => void): () => void {
  handlers.set(action, handler);
  return () => handlers.delete(action);
}

export function runCoachAction(action: string) {
  handlers.get(action as CoachAction)?.();
}

/** The desktop convention: a window in front shows a toast, not a notification. */
const windowInFront = () => document.visibilityState === "visible" && document.hasFocus();

/** Tells the user once, in the window or on the desktop; nothing is retried. */
export function notify(notice: CoachNotice) {
  const buttons = notice.buttons ?? [];
  if (windowInFront() || !useCoachSettings.getState().notifications) {
    const [first] = buttons;
    toast(notice.title, {
      id: notice.id,
      description: notice.body,
      action: first ? { label: i18n._(BUTTON_LABELS[first]), onClick: () => runCoachAction(first) } : undefined,
    });
    return;
  }
  Notify(notice.id, notice.title, notice.body, buttons.map((b) => BUTTON_NAMES[b])).catch(() => {});
}
