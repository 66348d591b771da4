import { useState } from "react";
import { Trans, useLingui } from "@lingui/react/macro";
import { GetSettings, SetSetting } from "@/lib/backend";
import { useBackendAnswer } from "@/lib/useBackendAnswer";
import { ShortcutRow } from "./ShortcutRow";
import { SwitchRow } from "./SwitchRow";

type PanelSettings = { panelIcon: boolean; closeToPanel: boolean };

/** Velmo outside its window: the global key and the panel icon. */
export function DesktopSettings() {
  const stored = useBackendAnswer(GetSettings);
  // What the user switched here, over what was stored.
  const [changed, setChanged] = useState<Partial<PanelSettings>>({});
  const { t } = useLingui();
  const saved = stored.status === "answered" ? stored.value : {};
  const panel: PanelSettings = {
    panelIcon: changed.panelIcon ?? saved.panelIcon !== false,
    closeToPanel: changed.closeToPanel ?? saved.closeToPanel === true,
  };

  const change = (key: keyof PanelSettings) => (value: boolean) => {
    setChanged((now) => ({ ...now, [key]: value }));
    SetSetting(key, JSON.stringify(value)).catch(() => {});
  };

  return (
    <section className="space-y-3">
      <h2 className="text-lg font-medium">
        <Trans>Desktop</Trans>
      </h2>
      <ShortcutRow />
      <SwitchRow
        title={t`Show in the panel`}
        description={t`The running time beside the clock, with a menu to start, pause and lap`}
        checked={panel.panelIcon}
        onCheckedChange={change("panelIcon")}
      />
      <SwitchRow
        title={t`Keep running in the panel when the window is closed`}
        description={t`Closing the window hides it; Quit in the panel's menu ends Velmo`}
        checked={panel.closeToPanel}
        onCheckedChange={change("closeToPanel")}
        disabled={!panel.panelIcon}
      />
    </section>
  );
}
