import { useState } from "react";
import { useLingui } from "@lingui/react/macro";
import { ImageOff } from "lucide-react";

// Imported pictures are served by the app, which makes a small copy of each
// for this grid, so the screen never decodes full-size photos.
const PICTURE_ADDRESS = "app://velmo/wallpapers/";

export function thumbnailAddress(url: string) {
  return url.startsWith(PICTURE_ADDRESS) ? `${url}?thumb=1` : url;
}

// An imported picture's tile: its thumbnail, or a quiet placeholder when the
// picture cannot be read, so one damaged file never breaks the grid.
export function ImportedThumbnail({ url, className }: { url: string; className: string }) {
  const [failedUrl, setFailedUrl] = useState<string | null>(null);
  const { t } = useLingui();
  if (failedUrl === url) {
    return (
      <div role="img" aria-label={t`Custom`} className={`${className} flex items-center justify-center bg-white/10`}>
        <ImageOff className="size-6 text-white/50" aria-hidden="true" />
      </div>
    );
  }
  return (
    <img
      src={thumbnailAddress(url)}
      alt={t`Custom`}
      decoding="async"
      className={className}
      onError={() => setFailedUrl(url)}
    />
  );
}
