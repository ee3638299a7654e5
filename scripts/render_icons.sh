#!/usr/bin/env bash
# Renders the program's SVG icon into the PNG sizes that are committed beside
# it (librsvg through gdk-pixbuf; run by hand after changing the SVG).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/resources/desktop"
for size in 16 24 32 48 64 128 256; do
  gdk-pixbuf-thumbnailer -s "$size" "$dir/org.tarvish.Tarvish.svg" "$dir/org.tarvish.Tarvish-$size.png"
done
