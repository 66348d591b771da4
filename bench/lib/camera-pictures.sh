#!/usr/bin/env bash
# Ten camera-sized photos for the benchmarks: 6000 by 4000 JPEGs of about
# 10 MB each (a colour plasma under fine noise, which keeps as much detail
# through JPEG as a photo does), each one picture shifted by its own offset. Made
# once into FOLDER (default build/bench-tools/pictures), reused after; prints
# the folder.
#   bench/lib/camera-pictures.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
folder="${1:-$root/build/bench-tools/pictures}"
count=10

if [ "$(find "$folder" -maxdepth 1 -name 'picture-*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  mkdir -p "$folder"
  making="$(mktemp -d "$folder/making.XXXXXX")"
  trap 'rm -rf "$making"' EXIT
  echo "making $count pictures of 6000x4000 (a minute or two, once)" >&2
  convert -size 6000x4000 -seed 1 plasma:fractal -attenuate 0.5 +noise Gaussian -depth 8 "$making/base.miff"
  for ((i = 0; i < count; i++)); do
    # Full-resolution colour (4:4:4) at quality 86: about 10 MB.
    convert "$making/base.miff" -roll "+$((i * 600))+$((i * 400))" -quality 86 -sampling-factor 1x1 \
      "$making/picture-$i.jpg"
  done
  mv "$making"/picture-*.jpg "$folder/"
fi
echo "$folder"
