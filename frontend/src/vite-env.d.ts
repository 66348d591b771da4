/// <reference types="vite/client" />

/** A small copy of the picture, made at build time (vite/thumbnails.ts). */
declare module "*.jpg?thumbnail" {
  const url: string;
  export default url;
}
