#!/usr/bin/env bash
# Open time of the statistics screen with a year of daily sessions, and of
# the history screen with 100,000 sessions, each against the timer screen's,
# and of the settings screen with ten imported 10 MB pictures against with
# none, in the test build under the real-app harness (the history needs the
# bench build's database filler, see bench/lib/database-home.mjs):
#   bench/stats-open.sh            (SAMPLES=N for more or fewer rounds; 15)
# VELMO_TEST_EXE overrides the executable (default build/default/velmo-test).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec "$root/e2e/run" "$root/bench/stats-open.mjs"
