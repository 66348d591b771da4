/** The most characters (code points, not UTF-16 units) a label may have: the back end refuses more. */
export const MAX_LABEL_LENGTH = 200;
