import { useId, type ReactNode } from "react";
import { Switch } from "@/components/ui/switch";

type SwitchRowProps = {
  title: string;
  description: ReactNode;
  checked: boolean;
  onCheckedChange(checked: boolean): void;
  disabled?: boolean;
};

/** A settings row: what it switches on the left, the switch on the right. */
export function SwitchRow({ title, description, checked, onCheckedChange, disabled }: SwitchRowProps) {
  const labelId = useId();
  return (
    <div className="flex items-center justify-between gap-4 rounded-lg bg-black/30 px-4 py-3 backdrop-blur">
      <div>
        <div id={labelId} className="text-sm font-medium">
          {title}
        </div>
        <div className="text-xs text-white/50">{description}</div>
      </div>
      <Switch aria-labelledby={labelId} checked={checked} onCheckedChange={onCheckedChange} disabled={disabled} />
    </div>
  );
}
