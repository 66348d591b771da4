#!/usr/bin/env bash
# Start-up of the release executable with ten imported camera photos (6000 by
# 4000 JPEGs of about 10 MB, see lib/camera-pictures.sh; the first of them
# the chosen background) against the same start with none, on a private Xvfb
# display with openbox:
#   bench/startup-pictures.sh [RUNS]        (default 5 runs of each, interleaved)
# Prints the medians of, for the whole process tree (app + WebKit's web and
# network processes): the CPU time used in the first 12 s after exec, the
# PSS 12 s after exec, exec to the first painted frame, and exec to the time
# from which the page answers keys: Space is pressed from the moment the page
# shows its controls, each press once the last was answered, for 12 s, and
# the figure is the answer to the last press that waited more than half a
# second, or to the first press when none did (see startup/key-probe.c; in
# runs of their own, so the running clock counts in no other figure); each
# beside the start without pictures, with the ratio and its target. Below
# them, the answer to the first press and the longest wait for an answer.
# Each start runs in a copy of a home that has been started once before, as
# a user's has after the import: the scaled copies the app makes of the
# pictures are in its cache. A third column starts with that cache emptied,
# the one start that makes them again.
# VELMO_EXE overrides the executable (default build/default/velmo), e.g. to
# measure an older build with this script.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
sample_seconds=12
source "$root/bench/lib/common.sh"
source "$root/bench/lib/homes.sh"
source "$root/bench/lib/frame-watch.sh"
pictures="$("$root/bench/lib/camera-pictures.sh")"

# Every home's pictures are hard links to one copy: the app only reads them,
# and a fresh 100 MB copy for each start would still be on its way to the
# disk while that start is measured.
media="$work/media"
cp -r "$pictures" "$media"
link_pictures() {  # link_pictures HOME
  mkdir -p "$1/.config/Velmo/wallpapers"
  cp -l "$media"/picture-*.jpg "$1/.config/Velmo/wallpapers/"
}

none="$(new_home)"
with_pictures="$(home_with_settings 'background={"kind":"custom","value":"picture-0.jpg"}')"
echo "first start of each home (not counted)" >&2
watch_start first-start "$none" --from-start "$sample_seconds" -- "$velmo"
link_pictures "$with_pictures"
watch_start first-start "$with_pictures" --from-start "$sample_seconds" -- "$velmo"
rm "$with_pictures"/.config/Velmo/wallpapers/picture-*.jpg

# measure CASE [OPTION...]: one start of CASE (none, pictures or cold) in a
# copy of its home, watched with those frame-watch options; its figures go
# to CASE, or to CASE-key with --space.
measure() {
  local name="$1" copy
  shift
  copy="$(new_home)"
  if [ "$name" = none ]; then cp -a "$none/." "$copy/"; else cp -a "$with_pictures/." "$copy/"; fi
  if [ "$name" != none ]; then link_pictures "$copy"; fi
  if [ "$name" = cold ]; then rm -rf "$copy/.cache/Velmo/thumbnails" "$copy/.cache/Velmo/screen-sized"; fi
  if [ "$1" = --space ]; then name+=-key; fi
  watch_start "$name" "$copy" "$@" -- "$velmo"
  rm -rf "$copy"
}

for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs" >&2
  # Every other run in the reverse order, so no case always follows the same one.
  cases=(none pictures cold)
  if ((run % 2 == 0)); then cases=(cold pictures none); fi
  for case in "${cases[@]}"; do measure "$case" --from-start "$sample_seconds"; done
  for case in "${cases[@]}"; do measure "$case" --space --from-start "$sample_seconds"; done
done

figures() {  # figures FILE: the figures of every run, none when no run gave one
  cat "$work/$1" 2>/dev/null || true
}

# row TITLE UNIT DIVISOR TARGET FIGURE [SUFFIX]: the median of each case's
# FIGURE (from the runs named case+SUFFIX), the ratios to "none" and the target.
row() {
  local title="$1" unit="$2" divisor="$3" target="$4" figure="$5" suffix="${6:-}"
  awk -v title="$title" -v unit="$unit" -v d="$divisor" -v target="$target" \
    -v none="$(figures "none$suffix.$figure" | median)" -v pictures="$(figures "pictures$suffix.$figure" | median)" \
    -v cold="$(figures "cold$suffix.$figure" | median)" 'BEGIN {
      if (none > 0) { ratio = pictures / none; cold_ratio = cold / none }
      printf "%-44s %8.1f %-3s %8.1f %-3s %6.2f %7s %8.1f %-3s %6.2f\n",
        title, none / d, unit, pictures / d, unit, ratio, target, cold / d, unit, cold_ratio }'
}

printf '\nTen 10 MB pictures imported, one the background, against none (median of %s runs)\n' "$runs"
printf '%-44s %12s %12s %6s %7s %12s %6s\n' "" none pictures ratio target "cache empty" ratio
row "CPU of the process tree, first ${sample_seconds} s" s 1000 "1.15" cpu_ms
row "process tree PSS ${sample_seconds} s after exec" MiB 1024 "1.10" pss_kib
row "exec to first painted frame" ms 1 "1.10" first_frame_ms
row "exec to keys answered (Space)" ms 1 "1.10" keys_prompt_ms -key
row "  exec to the first press answered" ms 1 "" key_answered_ms -key
row "  the longest wait for an answer" ms 1 "" key_longest_wait_ms -key
for file in {none,pictures,cold}.{cpu_ms,pss_kib,first_frame_ms} {none,pictures,cold}-key.keys_prompt_ms; do
  printf 'each run, %s: %s\n' "$file" "$(figures "$file" | xargs)"
done
