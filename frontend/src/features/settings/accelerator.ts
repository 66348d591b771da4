/**
 * A key press as GTK accelerator text ("<Control><Alt>space"), or null when
 * it cannot be a global shortcut: a modifier alone, or no Ctrl, Alt or
 * Super with it (a bare key would be taken from every other application).
 */
export function acceleratorOf(event: Pick<KeyboardEvent, "key" | "code" | "ctrlKey" | "altKey" | "shiftKey" | "metaKey">) {
  if (!event.ctrlKey && !event.altKey && !event.metaKey) return null;
  const key = keyName(event);
  if (key === null) return null;
  const modifiers =
    (event.ctrlKey ? "<Control>" : "") +
    (event.altKey ? "<Alt>" : "") +
    (event.shiftKey ? "<Shift>" : "") +
    (event.metaKey ? "<Super>" : "");
  return modifiers + key;
}

const NAMED: Record<string, string> = {
  Space: "space",
  Enter: "Return",
  Tab: "Tab",
  Backspace: "BackSpace",
  Insert: "Insert",
  Delete: "Delete",
  Home: "Home",
  End: "End",
  PageUp: "Page_Up",
  PageDown: "Page_Down",
  ArrowUp: "Up",
  ArrowDown: "Down",
  ArrowLeft: "Left",
  ArrowRight: "Right",
  Pause: "Pause",
};

// By the key's place, not the character it types: Shift or Alt change the character.
function keyName({ code }: Pick<KeyboardEvent, "code">) {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit\d$/.test(code)) return code.slice(5);
  if (/^F([1-9]|1\d|2[0-4])$/.test(code)) return code;
  return NAMED[code] ?? null;
}

/** "<Control><Alt>space" as a person reads it: "Ctrl+Alt+Space". */
export function acceleratorLabel(accelerator: string) {
  const parts = [...accelerator.matchAll(/<(\w+)>/g)].map(([, name]) => MODIFIER_LABELS[name] ?? name);
  const key = accelerator.replace(/<\w+>/g, "");
  return [...parts, key.length === 1 ? key.toUpperCase() : key.charAt(0).toUpperCase() + key.slice(1)].join("+");
}

const MODIFIER_LABELS: Record<string, string> = { Control: "Ctrl", Alt: "Alt", Shift: "Shift", Super: "Super" };
