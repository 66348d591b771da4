import type { ReactNode } from "react";
import { Check } from "lucide-react";
import { mergeClassNames } from "@/lib/utils";

type BackgroundTileProps = { active: boolean; onClick: () => void; children: ReactNode };

export function BackgroundTile({ active, onClick, children }: BackgroundTileProps) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={mergeClassNames(
        "relative aspect-video overflow-hidden rounded-lg border-2 transition",
        active ? "border-white" : "border-transparent hover:border-white/40",
      )}
    >
      {children}
      {active && (
        <span className="absolute end-1 top-1 rounded-full bg-white p-0.5">
          <Check className="size-3 text-black" />
        </span>
      )}
    </button>
  );
}
