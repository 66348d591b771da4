import { useId } from "react";
import { Slider } from "@/components/ui/slider";

type SliderRowProps = {
  label: string;
  value: number;
  min: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
};

export function SliderRow({ label, value, min, max, step, onChange }: SliderRowProps) {
  const labelId = useId();
  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between text-sm text-white/60">
        <span id={labelId}>{label}</span>
        <span className="tabular-nums">{value.toFixed(2)}</span>
      </div>
      <Slider
        aria-labelledby={labelId}
        value={[value]}
        min={min}
        max={max}
        step={step}
        onValueChange={([next]) => onChange(next)}
      />
    </div>
  );
}
