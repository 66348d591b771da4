# Builds frame-watch (bench/startup/frame-watch.c) into `tools` and runs it;
# source it after bench/lib/common.sh.
cc -O2 -Wall -o "$tools/frame-watch" "$root/bench/startup/frame-watch.c" "$root/bench/startup/key-probe.c" \
  -lX11 -lXext -lXtst

# watch_start NAME HOME [OPTION...] SECONDS -- PROGRAM [ARG...]: one start of
# PROGRAM (or of VAR=VALUE... PROGRAM) in the home folder HOME, watched by
# frame-watch with those options; appends each figure it prints (name=value)
# to the file $work/NAME.name.
watch_start() {
  local name="$1" home="$2" options=() output figure value
  shift 2
  while [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  shift
  # env execs the program in its own place, so frame-watch follows the program.
  if output="$("$tools/frame-watch" "${options[@]}" -- env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" "$@")"; then
    while IFS='=' read -r figure value; do echo "$value" >>"$work/$name.$figure"; done <<<"$output"
  else
    echo "  $name: no figures from this run" >&2
  fi
}
