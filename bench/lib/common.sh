# Shared set-up of the benchmark scripts; source it after setting `root`.
# Gives `velmo` (the release executable, checked to exist), `tools` (see
# bare-window.sh), the renderer choice both sides share, a scratch folder `work`, a
# private Xvfb display with openbox (everything started is stopped on exit)
# and `median`.

velmo="${VELMO_EXE:-$root/build/default/velmo}"
if [ ! -x "$velmo" ]; then
  echo "$0: $velmo not built; run: cmake --preset default && cmake --build --preset default" >&2
  exit 2
fi

source "$root/bench/lib/bare-window.sh"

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

median() {  # median <NUMBERS: the median of the numbers read, one a line
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
