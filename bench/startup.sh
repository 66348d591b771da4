#!/usr/bin/env bash
# Start-up cost of the release executable against a bare GTK + WebKitGTK
# window on a one-line page, run as it is and with its web process in the
# bubblewrap sandbox Velmo uses, on a private Xvfb display with openbox:
#   bench/startup.sh [RUNS]        (default 5 runs of each, interleaved)
# Prints, as shipped and with WebKit's accelerated compositing off, the
# median exec-to-first-painted-frame time (the first frame the window keeps:
# see startup/frame-watch.c) and the median PSS of
# the whole process tree (app + WebKit's web and network processes) after
# 5 s idle, and Velmo's ratio to each bare window for each. A third bare
# window, sandboxed, draws Velmo's look without any script: the default
# wallpaper under its veil and a clock-sized MM:SS (the floor of that look).
# A fourth draws the same look as a React page served from memory on a scheme
# of its own, as Velmo's page is (the floor of that look as a React page:
# React alone, no router or other libraries).
# VELMO_EXE overrides the executable (default build/default/velmo).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
idle_seconds=5
# The wallpaper a first start shows.
wallpaper="$root/frontend/src/assets/wallpapers/lofi-cafe.jpg"
source "$root/bench/lib/common.sh"
source "$root/bench/lib/homes.sh"
source "$root/bench/lib/frame-watch.sh"

# measure NAME [VAR=VALUE...] PROGRAM [ARG...]: one cold start in a fresh home
# folder; appends its figures to $work/NAME.*.
measure() {
  local name="$1" home
  shift
  home="$(new_home)"
  watch_start "$name" "$home" "$idle_seconds" -- "$@"
  rm -rf "$home"
}

report() {  # report TITLE SUFFIX
  local name figure title unit
  printf '\n%s (median of %s runs)\n' "$1" "$runs"
  printf '%-34s %12s %12s %8s %14s %8s %14s %8s %14s %8s\n' "" velmo bare ratio "bare sandboxed" ratio "bare look" ratio \
    "React look" ratio
  for figure in first_frame_ms window_ms pss_kib; do
    case "$figure" in
      first_frame_ms) title="exec to first painted frame" unit=ms ;;
      window_ms) title="  of which: exec to window shown" unit=ms ;;
      pss_kib) title="process tree PSS after 5 s idle" unit=MiB ;;
    esac
    for name in "${names[@]}"; do median <"$work/$name$2.$figure"; done | xargs |
      awk -v title="$title" -v unit="$unit" '{
        d = unit == "MiB" ? 1024 : 1
        printf "%-34s %9.1f %-3s", title, $1 / d, unit
        for (i = 2; i <= NF; i++) printf " %*.1f %-3s %8.2f", i == 2 ? 8 : 10, $i / d, unit, $1 / $i
        printf "\n" }'
  done
  for name in "${names[@]}"; do
    printf 'each run, first frame in ms, %s: %s\n' "$name" "$(sort -n "$work/$name$2.first_frame_ms" | xargs)"
  done
}

names=(velmo bare bare-sandboxed bare-look react-look)
# Both as shipped, then both with WebKit's accelerated compositing off: with
# no GPU (Xvfb, llvmpipe) compositing is software GL, which dominates the
# first frame of a page with blurred, layered content.
for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs" >&2
  measure velmo "$velmo"
  measure bare "$tools/bare-window"
  measure bare-sandboxed "$tools/bare-window" --sandboxed
  measure bare-look "$tools/bare-window" --sandboxed --clock --wallpaper "$wallpaper"
  measure react-look "$tools/bare-window" --sandboxed --react "$tools/react-look.js" --wallpaper "$wallpaper"
  measure velmo-nocomp WEBKIT_DISABLE_COMPOSITING_MODE=1 "$velmo"
  measure bare-nocomp WEBKIT_DISABLE_COMPOSITING_MODE=1 "$tools/bare-window"
  measure bare-sandboxed-nocomp WEBKIT_DISABLE_COMPOSITING_MODE=1 "$tools/bare-window" --sandboxed
  measure bare-look-nocomp WEBKIT_DISABLE_COMPOSITING_MODE=1 "$tools/bare-window" --sandboxed --clock \
    --wallpaper "$wallpaper"
  measure react-look-nocomp WEBKIT_DISABLE_COMPOSITING_MODE=1 "$tools/bare-window" --sandboxed \
    --react "$tools/react-look.js" --wallpaper "$wallpaper"
done

report "As shipped" ""
report "Accelerated compositing off" "-nocomp"
