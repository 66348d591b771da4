#!/usr/bin/env bash
# The command line and the panel icon, each figure beside its reference:
#   [ROUNDS=3] bench/desktop-commands.sh [POLL_SECONDS [CPU_SECONDS]]   (defaults 60 and 30)
# 1. `velmo --status` wall time, median of 50, against `gdbus call --session`
#    of org.freedesktop.DBus.GetId (a fresh GLib process making one call);
# 2. CPU of a panel module polling `velmo --status` once a second, against the
#    same loop polling with gdbus;
# 3. CPU of Velmo (the window process and its web processes) while the
#    stopwatch runs, with the panel icon shown to a StatusNotifierWatcher and
#    without it;
# 4. 200 `velmo --toggle` started at once: wall time until all exited, errors.
# Runs the release build on a private Xvfb display and session bus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
poll_seconds="${1:-60}"
cpu_seconds="${2:-30}"
velmo="${VELMO_EXE:-$root/build/default/velmo}"
[ -x "$velmo" ] || { echo "$0: $velmo not built" >&2; exit 2; }

work="$(mktemp -d -t velmo-bench.XXXXXX)"
pids=()
source "$root/e2e/lib/display.sh"
finish() {
  local status=$?
  "$velmo" --quit >/dev/null 2>&1 || true
  stop_started
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM
start_display

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" NO_AT_BRIDGE=1
cat >"$work/bus.conf" <<CONF
<busconfig><type>session</type><listen>unix:dir=$work</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 >"$work/bus" 2>/dev/null &
pids+=("$!")
wait_until 5 grep -q unix "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"

gdbus_id() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId >/dev/null; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }
# Median wall time in ms of 50 runs of a command.
median_ms() {
  local i
  for i in $(seq 50); do
    local t0; t0=$(date +%s%N)
    "$@" >/dev/null || true
    echo $((($(date +%s%N) - t0) / 1000))
  done | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", (a[25] + a[26]) / 2000 }'
}
# CPU seconds (user + system) used by a process and all its descendants so far.
tree_cpu() {
  local pid=$1 total=0 child
  for child in $(pgrep -P "$pid"); do total=$(awk -v a="$total" -v b="$(tree_cpu "$child")" 'BEGIN { print a + b }'); done
  awk -v a="$total" -v tick="$(getconf CLK_TCK)" '{ print a + ($14 + $15) / tick }' "/proc/$pid/stat"
}
velmo_pid() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID app.velmo.Velmo | grep -o 'uint32 [0-9]*' | cut -d' ' -f2; }

"$velmo" --start >/dev/null
printf '%-62s %12s %12s %7s\n' "figure" "Velmo" "reference" "ratio"

status_ms=$(median_ms "$velmo" --status)
gdbus_ms=$(median_ms gdbus_id)
printf '%-62s %10s ms %10s ms %7s\n' "velmo --status, median of 50 (reference: gdbus call GetId)" \
  "$status_ms" "$gdbus_ms" "$(ratio "$status_ms" "$gdbus_ms")"

# A panel module's loop: one query a second; its CPU share of one core. The
# loop waits with bash's own read on a FIFO nobody writes, not with a sleep
# process, whose start would count against the query (a panel's timer is no
# process either).
mkfifo "$work/never"
poll_cpu() {
  bash -c "exec 3<>'$work/never'; for i in \$(seq $poll_seconds); do $1 >/dev/null; read -t 1 -u 3 || true; done; times" | tail -n1 |
    awk -v s="$poll_seconds" '{ split($1, u, "m"); split($2, y, "m");
      printf "%.3f", 100 * (u[1] * 60 + u[2] + y[1] * 60 + y[2]) / s }'
}
velmo_poll=$(poll_cpu "'$velmo' --status")
gdbus_poll=$(poll_cpu "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.GetId")
printf '%-62s %11s%% %11s%% %7s\n' "polling --status once a second for ${poll_seconds} s, % of a core (target <= 1)" \
  "$velmo_poll" "$gdbus_poll" "$(ratio "$velmo_poll" "$gdbus_poll")"

# Velmo's CPU while running, % of a core, over cpu_seconds: the whole
# process tree, and the window process alone (where the icon's work is done;
# the page's drawing in the web processes dominates the tree's noise).
own_cpu() { awk -v tick="$(getconf CLK_TCK)" '{ print ($14 + $15) / tick }' "/proc/$1/stat"; }
running_cpu() {
  local pid tree_before own_before tree_after own_after
  pid=$(velmo_pid)
  sleep 3  # past the start-up work
  tree_before=$(tree_cpu "$pid") own_before=$(own_cpu "$pid")
  sleep "$cpu_seconds"
  tree_after=$(tree_cpu "$pid") own_after=$(own_cpu "$pid")
  awk -v a="$tree_before" -v b="$tree_after" -v c="$own_before" -v d="$own_after" -v s="$cpu_seconds" \
    'BEGIN { printf "%.2f %.2f", 100 * (b - a) / s, 100 * (d - c) / s }'
}
restart_with_panel() {
  "$velmo" --quit >/dev/null; wait_until 10 sh -c "! '$velmo' --status"
  sqlite3 "$XDG_CONFIG_HOME/Velmo/velmo.db" "INSERT INTO settings (key, value) VALUES ('panelIcon', '$1')
    ON CONFLICT(key) DO UPDATE SET value = excluded.value"
  "$velmo" --start >/dev/null
}
/usr/bin/python3 -m dbusmock --session --template "$root/e2e/dbus-mocks/status_notifier_watcher.py" >/dev/null 2>&1 &
pids+=("$!")
sleep 1
# With and without in turn, ROUNDS times, so the machine's load weighs on
# both alike; the median of each.
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
with_runs=() without_runs=()
for round in $(seq "${ROUNDS:-3}"); do
  restart_with_panel true
  with_runs+=("$(running_cpu)")
  restart_with_panel false
  without_runs+=("$(running_cpu)")
done
for column in 1 2; do
  with_panel=$(printf '%s\n' "${with_runs[@]}" | cut -d' ' -f"$column" | median)
  without_panel=$(printf '%s\n' "${without_runs[@]}" | cut -d' ' -f"$column" | median)
  label=$([ "$column" = 1 ] && echo "Velmo running" || echo "  its window process alone")
  printf '%-62s %11s%% %11s%% %+6.2f pts\n' "$label, panel icon shown (reference: no icon; target +-0.3)" \
    "$with_panel" "$without_panel" "$(awk -v a="$with_panel" -v b="$without_panel" 'BEGIN { print a - b }')"
done

"$velmo" --pause >/dev/null
t0=$(date +%s%N)
: >"$work/errors"
toggles=()
for i in $(seq 200); do
  ("$velmo" --toggle >/dev/null 2>&1 || echo failed >>"$work/errors") &
  toggles+=("$!")
done
wait "${toggles[@]}"
burst_ms=$((($(date +%s%N) - t0) / 1000000))
errors=$(wc -l <"$work/errors")
printf '%-62s %10s ms %12s %7s\n' "200 x velmo --toggle at once: all exited; errors: $errors" "$burst_ms" "-" "-"
printf '%-62s %12s\n' "state after the burst (started paused: even count)" "$("$velmo" --status)"
