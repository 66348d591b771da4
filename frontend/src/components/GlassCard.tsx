import { forwardRef, type ComponentPropsWithoutRef } from "react";
import { Card } from "@/components/ui/card";
import { mergeClassNames } from "@/lib/utils";

/** The screens' translucent card: the backdrop shows through, blurred. */
export const GlassCard = forwardRef<HTMLDivElement, ComponentPropsWithoutRef<typeof Card>>(
  ({ className, ...props }, ref) => (
    <Card ref={ref} className={mergeClassNames("border-white/10 bg-white/5 text-white backdrop-blur", className)} {...props} />
  ),
);
GlassCard.displayName = "GlassCard";
