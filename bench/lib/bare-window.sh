# Builds the bare comparison window (bench/bare-window) and the React page it
# can show (bench/startup/react-look.jsx) into `tools`, a folder for the
# benchmarks' helper programs; source it after setting `root`.

# The bare window renders as Velmo chooses to on this machine
# (src/shell/gtk/gpu_less_renderer.cpp), and allocates as `velmo` has its
# programs allocate (src/launcher/malloc_tuning.cpp), so both sides compare
# like for like.
[ -d /dev/dri ] || export WEBKIT_DISABLE_DMABUF_RENDERER="${WEBKIT_DISABLE_DMABUF_RENDERER:-1}"
export GLIBC_TUNABLES="${GLIBC_TUNABLES:-glibc.malloc.mmap_threshold=131072}"

tools="$root/build/bench-tools"
mkdir -p "$tools"
# shellcheck disable=SC2046  # pkg-config prints several flags
cc -O2 -Wall -o "$tools/bare-window" "$root/bench/bare-window/bare-window.c" \
  $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
# Bundled from standard input so that React resolves from the page's own packages.
(cd "$root/frontend" && node_modules/.bin/esbuild --bundle --minify --format=esm --loader=jsx --jsx=automatic \
  --define:process.env.NODE_ENV='"production"' --log-level=warning) \
  <"$root/bench/startup/react-look.jsx" >"$tools/react-look.js"
