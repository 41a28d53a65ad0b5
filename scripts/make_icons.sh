#!/usr/bin/env bash
# Writes the program's icon for the desktop, at the sizes desktops ask for, to
# resources/icons/hicolor/<N>x<N>/apps/loja.png, from the main icon
# resources/pictures/loja.bmp (made by make_pictures.py). The silver ground
# around the shop becomes transparent; the 32 x 32 drawing is enlarged pixel for
# pixel, and made smaller by averaging. The same sizes of 16 to 256 pixels also
# make the Windows program's icon, resources/icons/loja.ico.
#   scripts/make_icons.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/resources/pictures/loja.bmp
for n in 16 22 24 32 48 64 128 256; do
  dir=$root/resources/icons/hicolor/${n}x${n}/apps
  mkdir -p "$dir"
  if ((n >= 32)); then filter=point; else filter=box; fi
  convert "$src" -alpha set -fill none -draw 'color 0,0 floodfill' \
    -filter "$filter" -resize "${n}x${n}" -strip "png32:$dir/loja.png"
  echo "$dir/loja.png"
done
pngs=()
for n in 16 24 32 48 64 256; do pngs+=("$root/resources/icons/hicolor/${n}x${n}/apps/loja.png"); done
convert "${pngs[@]}" "$root/resources/icons/loja.ico"
echo "$root/resources/icons/loja.ico"
