#!/usr/bin/env bash
# CPU cost of a running stopwatch: the release executable on the default
# wallpaper with the stopwatch started by a real Space key, against a bare
# GTK + WebKitGTK window whose page rewrites a line of text four times a
# second, each on a private Xvfb display with openbox:
#   bench/timer-cpu.sh [SECONDS]    (default 30)
# Prints the CPU time of each whole process tree (app + WebKit's web and
# network processes) over the window, as a share of one core, and the ratio;
# Velmo once with the rolling digits (the default) and once with them off.
# VELMO_EXE overrides the executable (default build/default/velmo);
# VELMO_SHOT=FILE saves a screenshot of the running stopwatch for a look.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
settle_seconds=6
source "$root/bench/lib/common.sh"

# tree_ticks PID: user + system clock ticks of PID and all its descendants.
tree_ticks() {
  local all=("$1") queue=("$1") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid="${queue[0]}"
    queue=("${queue[@]:1}")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
      all+=("$child")
      queue+=("$child")
    done
  done
  local total=0 stat fields
  for pid in "${all[@]}"; do
    stat="$(cat /proc/"$pid"/stat 2>/dev/null)" || continue
    # Fields after the parenthesised command name; utime and stime are 14 and 15.
    read -ra fields <<<"${stat##*) }"
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}

# measure PID: CPU of PID's tree over $seconds, in % of one core.
measure() {
  local before after
  before="$(tree_ticks "$1")"
  sleep "$seconds"
  after="$(tree_ticks "$1")"
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# new_home: a fresh home folder; prints its path.
new_home() {
  mktemp -d "$work/home.XXXXXX"
}

# start HOME PROGRAM [ARG...]: runs it in HOME (a fresh one when empty);
# sets $started. Not called in a subshell, so `pids` keeps it for the
# clean-up on exit.
start() {
  local home="${1:-$(new_home)}"
  shift
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" "$@" >/dev/null 2>&1 &
  started=$!
  pids+=("$started")
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# measure_velmo NAME [HOME]: starts Velmo, presses Space, sets NAME to the CPU figure.
measure_velmo() {
  local window
  start "${2:-}" "$velmo"
  window="$(xdotool search --sync --onlyvisible --pid "$started" | head -n 1)"
  sleep "$settle_seconds"
  xdotool windowactivate --sync "$window"
  xdotool key space
  sleep 2
  printf -v "$1" '%s' "$(measure "$started")"
  if [ -n "${VELMO_SHOT:-}" ]; then import -window root "$VELMO_SHOT"; fi
  stop "$started"
}

echo "velmo with rolling digits" >&2
measure_velmo rolling_cpu

echo "velmo with plain digits" >&2
plain_home="$(new_home)"
mkdir -p "$plain_home/.config/Velmo"
sqlite3 "$plain_home/.config/Velmo/velmo.db" \
  "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
   INSERT INTO settings VALUES ('timerAnimation', 'false');"
measure_velmo plain_cpu "$plain_home"

echo "ticking window: starting" >&2
start "" "$tools/bare-window" --ticking
xdotool search --sync --onlyvisible --pid "$started" >/dev/null
sleep $((settle_seconds + 2))
bare_cpu="$(measure "$started")"
stop "$started"

printf '%-40s %10s %10s %8s\n' "CPU over ${seconds} s, % of one core" velmo bare ratio
row() {  # row LABEL VELMO_CPU
  awk -v l="$1" -v v="$2" -v b="$bare_cpu" 'BEGIN { printf "%-40s %9.1f%% %9.1f%% %8.2f\n", l, v, b, v / b }'
}
row "running, rolling digits (default)" "$rolling_cpu"
row "running, plain digits" "$plain_cpu"
