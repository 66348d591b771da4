import { AnimatePresence, motion } from "framer-motion";

const ROLL = { type: "spring", stiffness: 320, damping: 30 } as const;

const isSeparator = (char: string) => char === ":" || char === ".";

/** One character of the clock; a digit rolls down when it changes. */
export function RollingDigit({ char }: { char: string }) {
  if (isSeparator(char)) return <span>{char}</span>;
  return (
    <span className="relative inline-block h-[1em] w-[0.62em] overflow-hidden text-center align-top">
      {/* initial={false}: a slot's first character shows without rolling in. */}
      <AnimatePresence initial={false}>
        <motion.span
          key={char}
          data-slot="digit-layer"
          className="absolute inset-0 flex items-center justify-center"
          initial={{ y: "-110%" }}
          animate={{ y: "0%" }}
          exit={{ y: "110%" }}
          transition={ROLL}
        >
          {char}
        </motion.span>
      </AnimatePresence>
    </span>
  );
}

/** Clock text whose characters roll one by one as they change. */
export function RollingDigits({ value }: { value: string }) {
  return (
    // Top-aligned: the clipping boxes would otherwise sit on the text's
    // baseline and make the clock taller than its plain-text form.
    <span className="inline-flex align-top">
      {[...value].map((char, slot) => (
        // Slots are identified by position so an unchanged character stays put.
        <RollingDigit key={slot} char={char} />
      ))}
    </span>
  );
}
