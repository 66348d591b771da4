// The version the executable under test was built with, from the header
// CMake generated beside it: tests never restate it.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";

const executable = process.env.VELMO_TEST_EXE;
const header = readFileSync(join(dirname(executable), "src/generated/velmo/version.hpp"), "utf8");
export const builtVersion = header.match(/kVersion = "([^"]+)"/)[1];
