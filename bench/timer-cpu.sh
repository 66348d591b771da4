#!/usr/bin/env bash
# CPU cost of Velmo against a bare GTK + WebKitGTK window, each on a private
# Xvfb display with openbox:
#   [ROUNDS=N] bench/timer-cpu.sh [SECONDS [ROW...]]    (default 30 s, every row;
#   rows: rolling rolling-floor rolling-look plain plain-look plain-react
#   compact shader rest shader-shown shader-minimised shader-covered
#   shader-elsewhere goal idle-rest idle-running)
# Prints the CPU time of each whole process tree (app + WebKit's web and
# network processes) over the window, as a share of one core, beside its
# reference and the ratio, then the wake-ups of the same trees (their
# threads' voluntary context switches) per second, the cost that keeps a
# laptop's processor out of its deep sleep states:
#   running (started by a real Space key) with the rolling digits (the
#   default), with plain digits, in compact mode and over a shader backdrop,
#   each against a bare page that rewrites a line of text four times a second;
#   at rest (stopwatch stopped, timer screen) against the bare static page;
#   and the rolling digits once more against a bare page that also slides
#   one clock-sized digit in each second, the floor of any rolling clock.
#   The "look" rows hold Velmo against bare pages that draw what its timer
#   screen must show, without a framework: the sliding digit, or a
#   clock-sized text rewritten each second, over the default wallpaper under
#   the same veil; the floor of that look in this web view. The "plain-react" row
#   holds the plain digits against that clock drawn by a React page
#   (startup/react-look.jsx): the floor of the look as a React page.
#   The "shader-" rows hold a shader backdrop at rest against the bare static
#   page, with the window in sight, minimised, fully covered by another
#   window, and left on another workspace: out of sight it should cost what
#   a still page costs.
#   The last rows hold Velmo against itself: running with a daily goal shown
#   under the clock against running without one, and with idle detection on
#   (its default, 15 minutes) against off, at rest and while running (the
#   desktop's idle time is only polled while the stopwatch runs).
# ROUNDS (default 1) measures everything that many times, round after round,
# and prints the medians, each round's figures below: on a shared virtual
# machine single runs of the same build spread by a third.
# VELMO_EXE overrides the executable (default build/default/velmo);
# VELMO_SHOT=FILE saves a screenshot of the running stopwatch for a look.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
settle_seconds=6
source "$root/bench/lib/common.sh"
source "$root/bench/lib/homes.sh"

# tree_pids PID: PID and all its descendants.
tree_pids() {
  local all=("$1") queue=("$1") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid="${queue[0]}"
    queue=("${queue[@]:1}")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
      all+=("$child")
      queue+=("$child")
    done
  done
  echo "${all[@]}"
}

# tree_ticks PID: user + system clock ticks of PID's tree.
tree_ticks() {
  local total=0 pid stat fields
  for pid in $(tree_pids "$1"); do
    stat="$(cat /proc/"$pid"/stat 2>/dev/null)" || continue
    # Fields after the parenthesised command name; utime and stime are 14 and 15.
    read -ra fields <<<"${stat##*) }"
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}

# thread_switches PID: a line "TID COUNT" for every thread of PID's tree,
# COUNT being its voluntary context switches: each is the thread going to
# sleep until something wakes it.
thread_switches() {
  local pid status
  for pid in $(tree_pids "$1"); do
    for status in /proc/"$pid"/task/*/status; do
      awk -v tid="$(basename "$(dirname "$status")")" '/^voluntary_ctxt_switches/ { print tid, $2 }' "$status" 2>/dev/null || true
    done
  done
}

# Each measured figure, by case name: the figures of every round so far.
declare -A figures=() wakeup_figures=()

# measure NAME PID: adds the CPU of PID's tree over $seconds, in % of one
# core, to figures[NAME] and its wake-ups per second to wakeup_figures[NAME].
measure() {
  local ticks
  ticks="$(tree_ticks "$2")"
  thread_switches "$2" >"$work/switches"
  sleep "$seconds"
  ticks=$(($(tree_ticks "$2") - ticks))
  figures[$1]+=" $(awk -v t=$ticks -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')"
  # Only threads alive at both ends: one that ended took its count with it.
  wakeup_figures[$1]+=" $(thread_switches "$2" | awk -v s="$seconds" 'NR == FNR { before[$1] = $2; next }
    $1 in before { n += $2 - before[$1] } END { printf "%d", n / s }' "$work/switches" -)"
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

# window_of PID: prints the id of PID's visible window once it has one (at
# most a minute). Polled: a search with --sync aborts when another window
# goes away while it looks.
window_of() {
  local deadline=$((SECONDS + 60)) window
  until window="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" && [ -n "$window" ]; do
    if [ $SECONDS -ge $deadline ]; then
      echo "$0: no window from process $1" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "$window"
}

# hide_window HOW WINDOW: puts WINDOW out of sight as a user would: HOW is
# minimised, covered (under a window as large as the screen) or elsewhere
# (openbox shows another of its four workspaces); shown leaves it in sight.
# Sets `cover` to the covering window's process, if any.
hide_window() {
  cover=""
  case "$1" in
    minimised) xdotool windowminimize --sync "$2" ;;
    covered)
      start "" xmessage -geometry "$(xdotool getdisplaygeometry | tr ' ' x)+0+0" " "
      cover=$started
      # xmessage names no process on its window: found by its class.
      wait_until 10 xdotool search --onlyvisible --class Xmessage || { echo "$0: no covering window" >&2; return 1; }
      ;;
    elsewhere) xdotool set_desktop 1 ;;
  esac
}

# show_again HOW: undoes hide_window HOW for the next case.
show_again() {
  case "$1" in
    covered) stop "$cover" ;;
    elsewhere) xdotool set_desktop 0 ;;
  esac
}

# measure_velmo NAME HOME SIGHT [KEY...]: starts Velmo in HOME, presses the
# keys (none: left at rest), puts the window out of sight as SIGHT says (see
# hide_window), adds its figures to NAME's.
measure_velmo() {
  local name="$1" home="$2" sight="$3" app window
  shift 3
  echo "velmo: $name" >&2
  start "$home" "$velmo"
  app=$started
  window="$(window_of "$app")"
  sleep "$settle_seconds"
  if [ $# -gt 0 ]; then
    xdotool windowactivate --sync "$window"
    xdotool key --delay 500 "$@"
    sleep 2
  fi
  if [ "$sight" != shown ]; then
    hide_window "$sight" "$window"
    sleep 2
  fi
  measure "$name" "$app"
  if [ -n "${VELMO_SHOT:-}" ]; then import -window root "${VELMO_SHOT%.png}-$name.png"; fi
  show_again "$sight"
  stop "$app"
}

# measure_bare NAME [OPTION...]: adds the bare window's figures to NAME's
# (see bare-window.c).
measure_bare() {
  local name="$1"
  shift
  echo "bare window: $name" >&2
  start "" "$tools/bare-window" "$@"
  window_of "$started" >/dev/null
  sleep $((settle_seconds + 2))
  measure "$name" "$started"
  stop "$started"
}

# Each row: what Velmo runs, against which bare page, under which label.
# A figure measured once serves every row that names it.
shader_setting='background={"kind":"shader","value":"mesh"}'
measure_velmo_case() {  # measure_velmo_case NAME
  case "$1" in
    rolling) measure_velmo rolling "$(new_home)" shown space ;;
    plain) measure_velmo plain "$(home_with_settings timerAnimation=false)" shown space ;;
    compact) measure_velmo compact "$(new_home)" shown space m ;;
    shader) measure_velmo shader "$(home_with_settings "$shader_setting")" shown space ;;
    rest) measure_velmo rest "$(new_home)" shown ;;
    goal) measure_velmo goal "$(home_with_settings dailyGoalMinutes=240)" shown space ;;
    idle-off-rest) measure_velmo idle-off-rest "$(home_with_settings idleMinutes=0)" shown ;;
    idle-off-running) measure_velmo idle-off-running "$(home_with_settings idleMinutes=0)" shown space ;;
    shader-*) measure_velmo "$1" "$(home_with_settings "$shader_setting")" "${1#shader-}" ;;
  esac
}
declare -A velmo_case=([rolling]=rolling [rolling-floor]=rolling [rolling-look]=rolling [plain]=plain
  [plain-look]=plain [plain-react]=plain [compact]=compact [shader]=shader [rest]=rest
  [shader-shown]=shader-shown [shader-minimised]=shader-minimised [shader-covered]=shader-covered
  [shader-elsewhere]=shader-elsewhere [goal]=goal [idle-rest]=rest [idle-running]=rolling)
declare -A reference=([rolling]=ticking [rolling-floor]=sliding [rolling-look]=sliding_look [plain]=ticking
  [plain-look]=clock_look [plain-react]=react_look [compact]=ticking [shader]=ticking [rest]=static
  [shader-shown]=static [shader-minimised]=static [shader-covered]=static [shader-elsewhere]=static
  [goal]=rolling [idle-rest]=idle-off-rest [idle-running]=idle-off-running)
declare -A label=(
  [rolling]="running, rolling digits (default)"
  [rolling-floor]="  the same against a bare page sliding a digit"
  [rolling-look]="  the same against that digit over the wallpaper"
  [plain]="running, plain digits"
  [plain-look]="  the same against a bare clock over the wallpaper"
  [plain-react]="  the same against that clock as a React page"
  [compact]="running, compact mode"
  [shader]="running, Mesh Gradient shader backdrop"
  [rest]="at rest, timer screen (bare: static page)"
  [shader-shown]="at rest, shader backdrop, window in sight"
  [shader-minimised]="  the same, window minimised"
  [shader-covered]="  the same, window covered by another"
  [shader-elsewhere]="  the same, window on another workspace"
  [goal]="running, daily goal shown (ref: no goal)"
  [idle-rest]="at rest, idle detection on (ref: off)"
  [idle-running]="running, idle detection on (ref: off)"
)
# bare_args REFERENCE: sets `args` to the bare window's options for it;
# false for a reference that is Velmo itself.
wallpaper="$root/frontend/src/assets/wallpapers/lofi-cafe.jpg"
bare_args() {
  case "$1" in
    ticking) args=(--ticking) ;;
    sliding) args=(--rolling) ;;
    sliding_look) args=(--rolling --wallpaper "$wallpaper") ;;
    clock_look) args=(--clock --wallpaper "$wallpaper") ;;
    react_look) args=(--react "$tools/react-look.js" --wallpaper "$wallpaper") ;;
    static) args=() ;;
    *) return 1 ;;
  esac
}

rows=("${@:2}")
[ ${#rows[@]} -gt 0 ] || rows=(rolling rolling-floor rolling-look plain plain-look plain-react compact shader rest
  shader-shown shader-minimised shader-covered shader-elsewhere goal idle-rest idle-running)
for row in "${rows[@]}"; do
  [ -n "${velmo_case[$row]:-}" ] || { echo "$0: unknown row $row (${!velmo_case[*]})" >&2; exit 2; }
done
rounds="${ROUNDS:-1}"
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds" >&2
  declare -A measured=()
  for row in "${rows[@]}"; do
    case_name="${velmo_case[$row]}"
    [ -n "${measured[$case_name]:-}" ] || { measure_velmo_case "$case_name"; measured[$case_name]=1; }
  done
  for row in "${rows[@]}"; do
    bare="${reference[$row]}"
    if [ -z "${measured[$bare]:-}" ]; then
      if bare_args "$bare"; then measure_bare "$bare" "${args[@]}"; else measure_velmo_case "$bare"; fi
      measured[$bare]=1
    fi
  done
  unset measured
done

# print_table TITLE UNIT FIGURES DECIMALS: each row's median figures from the
# array named FIGURES, Velmo's beside its reference's, their ratio and difference.
print_table() {
  local -n table="$3"
  local row
  printf '%-48s %10s %10s %8s %8s\n' "$1${ROUNDS:+, medians of $rounds rounds}" velmo ref ratio diff
  for row in "${rows[@]}"; do
    # shellcheck disable=SC2086  # the figures are a space-separated list
    awk -v l="${label[$row]}" -v u="$2" -v d="$4" -v v="$(printf '%s\n' ${table[${velmo_case[$row]}]} | median)" \
      -v b="$(printf '%s\n' ${table[${reference[$row]}]} | median)" \
      'BEGIN { f = "%8." d "f"; printf "%-48s " f "%-2s " f "%-2s %8.2f %+8." d "f\n", l, v, u, b, u, (b > 0 ? v / b : 0), v - b }'
  done
  if [ "$rounds" -gt 1 ]; then
    echo "each round:"
    for row in "${!table[@]}"; do printf '  %-14s %s\n' "$row" "${table[$row]# }"; done | sort
  fi
}

print_table "CPU over ${seconds} s, % of one core" "%" figures 2
print_table "wake-ups per second" "/s" wakeup_figures 0
