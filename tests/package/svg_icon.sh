#!/usr/bin/env bash
# The scalable icon is a well-formed SVG that draws the same picture as the
# PNG icons: rendered at 32 and 256 pixels by the desktop's SVG library, it
# matches the 32 and 256 pixel PNGs pixel for pixel.
#   svg_icon.sh ICONS_DIR WORK_DIR        (ICONS_DIR: .../icons/hicolor)
set -euo pipefail
icons=$1 work=$2
svg=$icons/scalable/apps/loja.svg
mkdir -p "$work"
xmllint --noout "$svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || { echo "FAIL: not an SVG document"; exit 1; }
for n in 32 256; do
  rsvg-convert -w "$n" -h "$n" "$svg" -o "$work/svg-$n.png"
  differing=$(compare -metric AE "$work/svg-$n.png" "png32:$icons/${n}x${n}/apps/loja.png" null: 2>&1) || true
  [ "$differing" = 0 ] || { echo "FAIL: at $n pixels the SVG differs from the PNG in $differing pixels"; exit 1; }
  echo "at $n pixels: the same as the PNG"
done
