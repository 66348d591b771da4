import { forwardRef, type ComponentPropsWithoutRef } from "react";
import { mergeClassNames } from "@/lib/utils";

type DivProps = ComponentPropsWithoutRef<"div">;

function slotDiv(slot: string, ownClasses: string) {
  const Part = forwardRef<HTMLDivElement, DivProps>(({ className, ...props }, ref) => (
    <div ref={ref} data-slot={slot} className={mergeClassNames(ownClasses, className)} {...props} />
  ));
  Part.displayName = slot;
  return Part;
}

export const Card = slotDiv(
  "card",
  "bg-card text-card-foreground flex flex-col gap-6 rounded-xl border py-6 shadow-sm",
);

export const CardHeader = slotDiv(
  "card-header",
  "@container/card-header grid auto-rows-min grid-rows-[auto_auto] items-start gap-2 px-6 has-data-[slot=card-action]:grid-cols-[1fr_auto] [.border-b]:pb-6",
);

export const CardTitle = slotDiv("card-title", "leading-none font-semibold");

export const CardContent = slotDiv("card-content", "px-6");
