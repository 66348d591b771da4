import { Trans, useLingui } from "@lingui/react/macro";
import { Upload } from "lucide-react";
import { toast } from "sonner";
import { Button } from "@/components/ui/button";
import { useAppearanceStore } from "@/lib/appearance/appearanceStore";
import {
  PRESET_WALLPAPERS,
  SHADER_PRESETS,
  type BackgroundChoice,
  type ShaderId,
} from "@/lib/appearance/catalogues";
import { GetVersion, ImportWallpaper } from "@/lib/backend";
import { useBackendAnswer } from "@/lib/useBackendAnswer";
import { BackgroundTile } from "./BackgroundTile";
import { CoachSettings } from "./CoachSettings";
import { ImportedThumbnail } from "./ImportedThumbnail";
import { ShaderEditor } from "./ShaderEditor";
import { SyncSection } from "./SyncSection";
import { DesktopSettings } from "./DesktopSettings";
import { LanguageSection } from "./LanguageSection";
import { SwitchRow } from "./SwitchRow";

const GRID = "grid grid-cols-2 gap-3 sm:grid-cols-4";
const IMAGE = "h-full w-full object-cover";

export function SettingsScreen() {
  const { background, customWallpapers, timerAnimation, setBackground, addWallpaper, setTimerAnimation } =
    useAppearanceStore();
  const version = useBackendAnswer(GetVersion);
  const { t } = useLingui();
  const versionName = (number: string) => t`Velmo v${number}`;

  const isActive = (choice: BackgroundChoice) =>
    background.kind === choice.kind && background.value === choice.value;
  const tile = (choice: BackgroundChoice) => ({
    active: isActive(choice),
    onClick: () => setBackground(choice),
  });

  async function importImage() {
    try {
      const wallpaper = await ImportWallpaper();
      if (!wallpaper?.name) return; // the user cancelled the dialog
      addWallpaper(wallpaper);
      setBackground({ kind: "custom", value: wallpaper.name });
      toast.success(t`Background imported`);
    } catch {
      toast.error(t`Could not import image`);
    }
  }

  const shaderIds = SHADER_PRESETS.map((s) => s.id as string);
  const editedShader =
    background.kind === "shader" && shaderIds.includes(background.value)
      ? (background.value as ShaderId)
      : undefined;

  return (
    <div className="mx-auto min-h-screen w-full max-w-4xl space-y-8 px-6 py-16 text-white">
      <h1 className="text-3xl font-semibold">
        <Trans>Settings</Trans>
      </h1>

      <LanguageSection />

      <section className="space-y-3">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <h2 className="text-lg font-medium">
            <Trans>Background</Trans>
          </h2>
          <Button variant="secondary" onClick={importImage}>
            <Upload className="me-2 size-4" /> <Trans>Import image</Trans>
          </Button>
        </div>
        <div className={GRID}>
          {PRESET_WALLPAPERS.map((w) => (
            <BackgroundTile key={w.id} {...tile({ kind: "preset", value: w.id })}>
              <img src={w.thumbnail} alt={t(w.name)} className={IMAGE} />
            </BackgroundTile>
          ))}
          {customWallpapers.map((w) => (
            <BackgroundTile key={w.name} {...tile({ kind: "custom", value: w.name })}>
              <ImportedThumbnail url={w.url} className={IMAGE} />
            </BackgroundTile>
          ))}
        </div>
        <h3 className="pt-2 text-sm text-white/60">
          <Trans>Shaders</Trans>
        </h3>
        <div className={GRID}>
          {SHADER_PRESETS.map((s) => (
            <BackgroundTile key={s.id} {...tile({ kind: "shader", value: s.id })}>
              <div className="flex h-full w-full items-center justify-center bg-gradient-to-br from-indigo-500 to-fuchsia-600 text-sm font-medium">
                {s.name}
              </div>
            </BackgroundTile>
          ))}
        </div>
        {editedShader && <ShaderEditor id={editedShader} />}
      </section>

      <section className="space-y-3">
        <h2 className="text-lg font-medium">
          <Trans>Timer</Trans>
        </h2>
        <SwitchRow
          title={t`Digit animation`}
          description={t`Roll each digit as the time changes`}
          checked={timerAnimation}
          onCheckedChange={setTimerAnimation}
        />
      </section>

      <SyncSection />
      <DesktopSettings />
      <CoachSettings />

      <footer className="pt-4 text-center text-xs text-white/40">
        {version.status === "answered" && version.value ? versionName(version.value) : t`Velmo`}
      </footer>
    </div>
  );
}
