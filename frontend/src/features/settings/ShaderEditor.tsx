import { Trans, useLingui } from "@lingui/react/macro";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import { DEFAULT_SHADER_CONFIGS, SHADER_COLOR_COUNTS, type ShaderId } from "@/lib/appearance/catalogues";
import { SliderRow } from "./SliderRow";

export function ShaderEditor({ id }: { id: ShaderId }) {
  const config = useAppearanceStore((s) => s.shaderConfigs[id]);
  const setShaderConfig = useAppearanceStore((s) => s.setShaderConfig);
  const { t } = useLingui();
  const colorName = (number: number) => t`Color ${number}`;

  const changeColor = (index: number, color: string) => {
    // Colours beyond the shown ones stay as stored.
    const colors = [...config.colors];
    colors[index] = color;
    setShaderConfig(id, { colors });
  };

  return (
    <div className="space-y-4 rounded-lg bg-black/30 p-4 backdrop-blur">
      <div className="space-y-2">
        <div className="text-sm text-white/60">
          <Trans>Colors</Trans>
        </div>
        <div className="flex flex-wrap gap-2">
          {config.colors.slice(0, SHADER_COLOR_COUNTS[id]).map((color, index) => (
            <input
              key={index}
              type="color"
              aria-label={colorName(index + 1)}
              value={color}
              onChange={(event) => changeColor(index, event.target.value)}
              className="size-9 cursor-pointer rounded border border-white/20 bg-transparent p-0"
            />
          ))}
        </div>
      </div>
      <SliderRow
        label={t`Speed`}
        value={config.speed}
        min={0}
        max={2}
        step={0.05}
        onChange={(speed) => setShaderConfig(id, { speed })}
      />
      <SliderRow
        label={t`Scale`}
        value={config.scale}
        min={0.2}
        max={3}
        step={0.05}
        onChange={(scale) => setShaderConfig(id, { scale })}
      />
      <button
        type="button"
        onClick={() => setShaderConfig(id, DEFAULT_SHADER_CONFIGS[id])}
        className="text-xs text-white/50 hover:text-white/80"
      >
        <Trans>Reset to defaults</Trans>
      </button>
    </div>
  );
}
