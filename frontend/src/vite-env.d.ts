/// <reference types="vite/client" />

/** A small copy of the picture, made at build time (vite/thumbnails.ts). */
declare module "*.jpg?thumbnail" {
  const url: string;
  export default url;
}

/** A message catalogue, compiled at build time (lingui.config.ts). */
declare module "*.po" {
  import type { Messages } from "@lingui/core";
  export const messages: Messages;
}
