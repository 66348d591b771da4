// Framer Motion's animation engine, fetched after the first script: the
// components render their first frame without it.
export { domAnimation as default } from "framer-motion";
