#!/usr/bin/env bash
# Bridge calls timed in the page of the real app: round trip, statistics over
# a million sessions, and large wallpapers (see bench/bridge-calls.mjs).
# Needs scripts/build and the bench build (cmake --preset bench && cmake
# --build --preset bench). VELMO_TEST_EXE overrides the executable.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec "$root/e2e/run" "$root/bench/bridge-calls.mjs"
