import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { mergeClassNames } from "@/lib/utils";

/** Rows drawn beyond each edge of the view, so a quick scroll shows no gap. */
const OVERSCAN = 8;

type WindowedListProps<T> = {
  items: readonly T[];
  itemKey: (item: T) => string | number;
  renderItem: (item: T) => ReactNode;
  /** Every row's height in pixels: fixed, so a row's place is its index times this. */
  rowHeight: number;
  label: string;
  /** Called whenever the drawn rows come within `endMargin` rows of the end. */
  onNearEnd?: () => void;
  endMargin?: number;
  className?: string;
};

/** The height of the scrolling box, followed as the window resizes. */
function useBoxHeight(box: RefObject<HTMLElement | null>) {
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    // A box not laid out (as in jsdom) measures 0: assume the window's height.
    const measure = () => setHeight(box.current?.clientHeight || window.innerHeight);
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [box]);
  return height;
}

/**
 * A scrolling list that draws only the rows in view, so a list of any
 * length costs as much as a screenful. The rows are placed absolutely in a
 * box as tall as all of them together.
 */
export function WindowedList<T>({
  items,
  itemKey,
  renderItem,
  rowHeight,
  label,
  onNearEnd,
  endMargin = 40,
  className,
}: WindowedListProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const height = useBoxHeight(box);

  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const end = Math.min(items.length, Math.ceil((scrollTop + height) / rowHeight) + OVERSCAN);
  const nearEnd = end >= items.length - endMargin;

  useEffect(() => {
    if (nearEnd) onNearEnd?.();
  }, [nearEnd, items.length, onNearEnd]);

  return (
    <div
      ref={box}
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      className={mergeClassNames("overflow-y-auto overscroll-contain", className)}
    >
      <ul aria-label={label} className="relative" style={{ height: items.length * rowHeight }}>
        {items.slice(first, end).map((item, offset) => (
          <li
            key={itemKey(item)}
            aria-setsize={items.length}
            aria-posinset={first + offset + 1}
            className="absolute inset-x-0"
            style={{ top: (first + offset) * rowHeight, height: rowHeight }}
          >
            {renderItem(item)}
          </li>
        ))}
      </ul>
    </div>
  );
}
