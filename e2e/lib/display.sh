# Sourced by e2e/run and bench/startup.sh: a private X display (Xvfb at
# 1920x1080) with openbox as its window manager. The caller owns the array
# `pids` (the processes started here, in start order) and stops them on exit;
# `work` is a scratch folder for the logs.

wait_until() {  # wait_until SECONDS COMMAND...: polls COMMAND until it succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then return 1; fi
    sleep 0.1
  done
}

# Starts Xvfb on a display number of its own choosing (-displayfd: Xvfb
# takes the first free number under its own lock, so runs started at the same
# moment never share a server) and openbox on it; exports DISPLAY and what
# keeps the apps off the session bus and the accessibility bus.
start_display() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=("$!")
  if ! wait_until 10 grep -q '[0-9]' "$work/display"; then
    echo "could not start Xvfb" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  local display=":$(tr -dc '0-9' <"$work/display")"

  export DISPLAY="$display"
  export GDK_BACKEND=x11
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export NO_AT_BRIDGE=1
  unset WAYLAND_DISPLAY

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=("$!")
  if ! wait_until 10 xprop -root -notype _NET_SUPPORTING_WM_CHECK; then
    echo "openbox did not start" >&2
    cat "$work/openbox.log" >&2
    return 1
  fi
}

# Stops what start_display (and the caller) started, newest first.
stop_started() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
