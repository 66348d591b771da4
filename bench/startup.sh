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
cc -O2 -Wall -o "$tools/frame-watch" "$root/bench/startup/frame-watch.c" -lX11

# measure NAME [VAR=VALUE...] PROGRAM [ARG...]: one cold start in a fresh home folder;
# appends the figures to $work/NAME.window, $work/NAME.frame and $work/NAME.pss.
measure() {
  local name="$1" home output
  shift
  home="$(mktemp -d "$work/home.XXXXXX")"
  # env execs the program in its own place, so frame-watch follows the program.
  if output="$("$tools/frame-watch" "$idle_seconds" -- env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" "$@")"; then
    sed -n 's/^window_ms=//p' <<<"$output" >>"$work/$name.window"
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
  local name figure title unit
  printf '\n%s (median of %s runs)\n' "$1" "$runs"
  printf '%-34s %12s %12s %8s %14s %8s %14s %8s %14s %8s\n' "" velmo bare ratio "bare sandboxed" ratio "bare look" ratio \
    "React look" ratio
  for figure in frame window pss; do
    case "$figure" in
      frame) title="exec to first painted frame" unit=ms ;;
      window) title="  of which: exec to window shown" unit=ms ;;
      pss) title="process tree PSS after 5 s idle" unit=MiB ;;
    esac
    for name in "${names[@]}"; do median "$work/$name$2.$figure"; done | xargs |
      awk -v title="$title" -v unit="$unit" '{
        d = unit == "MiB" ? 1024 : 1
        printf "%-34s %9.1f %-3s", title, $1 / d, unit
        for (i = 2; i <= NF; i++) printf " %*.1f %-3s %8.2f", i == 2 ? 8 : 10, $i / d, unit, $1 / $i
        printf "\n" }'
  done
  for name in "${names[@]}"; do
    printf 'each run, first frame in ms, %s: %s\n' "$name" "$(sort -n "$work/$name$2.frame" | xargs)"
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
