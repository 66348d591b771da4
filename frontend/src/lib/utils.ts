import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class lists; of two utilities for one property the later wins. */
export function mergeClassNames(...inputs: ClassValue[]) {
  return twMerge(clsx(inputs));
}
