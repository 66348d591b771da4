#!/usr/bin/env bash
# Memory growth of the web process over a long run of the stopwatch (see
# bench/soak.mjs): bench/soak.sh [MINUTES]   (default 10). Needs scripts/build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
SOAK_MINUTES="${1:-10}" exec "$root/e2e/run" "$root/bench/soak.mjs"
