# Builds the bare comparison window (bench/bare-window) into `tools`, a
# folder for the benchmarks' helper programs; source it after setting `root`.

# The bare window renders as Velmo chooses to on this machine
# (src/shell/gtk/gpu_less_renderer.cpp), so both sides compare like for like.
[ -d /dev/dri ] || export WEBKIT_DISABLE_DMABUF_RENDERER="${WEBKIT_DISABLE_DMABUF_RENDERER:-1}"

tools="$root/build/bench-tools"
mkdir -p "$tools"
# shellcheck disable=SC2046  # pkg-config prints several flags
cc -O2 -Wall -o "$tools/bare-window" "$root/bench/bare-window/bare-window.c" \
  $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
