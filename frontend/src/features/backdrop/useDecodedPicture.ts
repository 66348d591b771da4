import { useEffect, useState } from "react";

/**
 * The picture to draw for `url`: the one drawn before, until the new one is
 * decoded. A backdrop that swapped at once would go blank while a large
 * picture loads, most visibly at start-up when the stored choice replaces
 * the default; held back, a swap goes from one picture to the other.
 */
export function useDecodedPicture(url: string | undefined) {
  const [decoded, setDecoded] = useState(url);
  useEffect(() => {
    if (url === undefined) return;
    let wanted = true;
    const image = new Image();
    image.src = url;
    // One that cannot be decoded is drawn as the engine draws it: not at all.
    image
      .decode()
      .catch(() => undefined)
      .then(() => wanted && setDecoded(url));
    return () => {
      wanted = false;
    };
  }, [url]);
  return url === undefined ? undefined : decoded;
}
