import type { ReactNode } from "react";
import { m } from "framer-motion";
import clsx from "clsx";

type ControlButtonProps = {
  onClick: () => void;
  disabled?: boolean;
  title: string;
  /** The accessible name when it should differ from the title, e.g. what a toggle will do next. */
  label?: string;
  primary?: boolean;
  children: ReactNode;
};

/** Round stopwatch control; the primary one is larger and white. */
export function ControlButton({ onClick, disabled = false, title, label, primary = false, children }: ControlButtonProps) {
  return (
    <m.button
      type="button"
      title={title}
      aria-label={label}
      onClick={onClick}
      disabled={disabled}
      whileHover={disabled ? undefined : { scale: 1.08 }}
      whileTap={disabled ? undefined : { scale: 0.92 }}
      className={clsx(
        "flex items-center justify-center rounded-full transition disabled:opacity-30",
        primary
          ? "h-16 w-16 bg-white text-black shadow-lg hover:bg-white/90"
          : "h-14 w-14 text-white hover:bg-white/10",
      )}
    >
      {children}
    </m.button>
  );
}
