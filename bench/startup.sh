#!/usr/bin/env bash
# Start-up cost of the release executable against a bare GTK + WebKitGTK
# window on a one-line page, on a private Xvfb display with openbox:
#   bench/startup.sh [RUNS]        (default 5 runs of each, interleaved)
# Prints, as shipped and with WebKit's accelerated compositing off, the
# median exec-to-first-painted-frame time and the median PSS of
# the whole process tree (app + WebKit's web and network processes) after
# 5 s idle, and Velmo's ratio to the bare window for each.
# VELMO_EXE overrides the executable (default build/default/velmo).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
idle_seconds=5
source "$root/bench/lib/common.sh"
cc -O2 -Wall -o "$tools/frame-watch" "$root/bench/startup/frame-watch.c" -lX11

# measure NAME PROGRAM [VAR=VALUE...]: one cold start in a fresh home folder;
# appends the figures to $work/NAME.frame and $work/NAME.pss.
measure() {
  local name="$1" program="$2" home output
  shift 2
  home="$(mktemp -d "$work/home.XXXXXX")"
  if output="$(env "$@" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" "$tools/frame-watch" "$idle_seconds" -- "$program")"; then
    sed -n 's/^first_frame_ms=//p' <<<"$output" >>"$work/$name.frame"
    sed -n 's/^pss_kib=//p' <<<"$output" >>"$work/$name.pss"
  else
    echo "  $name: no figures from this run" >&2
  fi
  rm -rf "$home"
}

median() {  # median FILE
  sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() {  # report TITLE SUFFIX
  local frame_v frame_b pss_v pss_b
  frame_v="$(median "$work/velmo$2.frame")"
  frame_b="$(median "$work/bare$2.frame")"
  pss_v="$(median "$work/velmo$2.pss")"
  pss_b="$(median "$work/bare$2.pss")"
  printf '\n%s (median of %s runs)\n' "$1" "$runs"
  printf '%-34s %12s %12s %8s\n' "" velmo bare ratio
  awk -v v="$frame_v" -v b="$frame_b" 'BEGIN { printf "%-34s %9.0f ms %9.0f ms %8.2f\n", "exec to first painted frame", v, b, v / b }'
  awk -v v="$pss_v" -v b="$pss_b" 'BEGIN { printf "%-34s %8.1f MiB %8.1f MiB %8.2f\n", "process tree PSS after 5 s idle", v / 1024, b / 1024, v / b }'
  printf 'each run, first frame in ms: velmo %s; bare %s\n' "$(sort -n "$work/velmo$2.frame" | xargs)" \
    "$(sort -n "$work/bare$2.frame" | xargs)"
}

# Both as shipped, then both with WebKit's accelerated compositing off: with
# no GPU (Xvfb, llvmpipe) compositing is software GL, which dominates the
# first frame of a page with blurred, layered content.
for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs" >&2
  measure velmo "$velmo"
  measure bare "$tools/bare-window"
  measure velmo-nocomp "$velmo" WEBKIT_DISABLE_COMPOSITING_MODE=1
  measure bare-nocomp "$tools/bare-window" WEBKIT_DISABLE_COMPOSITING_MODE=1
done

report "As shipped" ""
report "Accelerated compositing off" "-nocomp"
