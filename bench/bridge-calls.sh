#!/usr/bin/env bash
# Bridge calls timed in the page of the real app: round trip, statistics over
# a million sessions, and the list of ten imported 10 MB pictures (see
# bench/bridge-calls.mjs), the round trip beside the bare window's floor for
# the same transfer.
# Needs scripts/build and the bench build (cmake --preset bench && cmake
# --build --preset bench). VELMO_TEST_EXE overrides the executable.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/lib/bare-window.sh"
export VELMO_BARE_WINDOW="$tools/bare-window"
exec "$root/e2e/run" "$root/bench/bridge-calls.mjs"
