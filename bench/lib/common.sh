# Shared set-up of the benchmark scripts; source it after setting `root`.
# Gives `velmo` (the release executable, checked to exist), `tools` (a
# folder for the helper programs, with the bare comparison window built in
# it), the renderer choice both sides share, a scratch folder `work`, and a
# private Xvfb display with openbox; everything started is stopped on exit.

velmo="${VELMO_EXE:-$root/build/default/velmo}"
if [ ! -x "$velmo" ]; then
  echo "$0: $velmo not built; run: cmake --preset default && cmake --build --preset default" >&2
  exit 2
fi

# The bare window renders as Velmo chooses to on this machine
# (src/shell/gtk/gpu_less_renderer.cpp), so both sides compare like for like.
[ -d /dev/dri ] || export WEBKIT_DISABLE_DMABUF_RENDERER="${WEBKIT_DISABLE_DMABUF_RENDERER:-1}"

tools="$root/build/bench-tools"
mkdir -p "$tools"
# shellcheck disable=SC2046  # pkg-config prints several flags
cc -O2 -Wall -o "$tools/bare-window" "$root/bench/bare-window/bare-window.c" \
  $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)

work="$(mktemp -d -t velmo-bench.XXXXXX)"
pids=()
source "$root/e2e/lib/display.sh"
finish() {
  local status=$?
  stop_started
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM
start_display
