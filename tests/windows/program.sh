#!/usr/bin/env bash
# The Windows program as built: a program of the graphical subsystem (no
# console window), with the program's icon (the same pictures as the desktop's
# icons) and its version information; the folder to copy holds the DLLs that
# something in it imports and no other, the toolkit's plugins with a qt.conf
# that keeps them to this folder, the fonts with their licences; the installer
# is there.
source "$(dirname "$0")/lib.sh" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump

e2e_step "loja.exe is a program of the graphical subsystem"
subsystem=$($objdump -p "$WIN_APP/loja.exe" | awk '/^Subsystem/ {print $2, $3, $4}')
e2e_expect "$subsystem" "00000002 (Windows GUI)" "the subsystem of loja.exe"

e2e_step "its version information names the program and its version"
version=$(sed -n 's/^project(loja VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
info=$(win_tool version 'Z:'"$WIN_APP/loja.exe")
for pair in "language=1046" "FileDescription=Loja" "ProductName=Loja" "OriginalFilename=loja.exe" \
            "FileVersion=$version" "ProductVersion=$version"; do
  grep -qxF "$pair" <<<"$info" || e2e_fail "no \"$pair\" in the version information: $info"
done

e2e_step "its icon is the program's icon, at the sizes of the desktop's icons"
icons=$(win_tool icons 'Z:'"$WIN_APP/loja.exe")
[ "$icons" != "icons=0" ] && [ -n "$icons" ] || e2e_fail "loja.exe holds no icon ($icons)"
i=0
for n in 16 24 32 48 64 256; do
  differing=$(compare -metric AE "$root/resources/icons/loja.ico[$i]" \
    "$root/resources/icons/hicolor/${n}x${n}/apps/loja.png" null: 2>&1) || true
  e2e_expect "$differing" 0 "pixels of the $n-pixel icon that differ from the desktop's"
  i=$((i + 1))
done

e2e_step "the folder holds only DLLs that something in it imports"
imports=$(find "$WIN_APP" \( -name '*.exe' -o -name '*.dll' \) -exec $objdump -p {} \; |
  sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
for dll in "$WIN_APP"/*.dll; do
  name=$(basename "$dll" | tr '[:upper:]' '[:lower:]')
  grep -qxF "$name" <<<"$imports" || e2e_fail "$(basename "$dll") is in the folder but nothing imports it"
done
e2e_expect "$(cd "$WIN_APP" && echo platforms/* styles/*)" "platforms/qwindows.dll styles/qwindowsvistastyle.dll" \
  "the plugins"
e2e_expect "$(tr -d '\r' <"$WIN_APP/qt.conf" | tr '\n' ' ')" "[Paths] Prefix = . Plugins = . " "qt.conf"

e2e_step "the fonts are there with their licences"
cmp -s "$WIN_APP/fonts/ms_sans_serif.ttf" /usr/share/wine/fonts/ms_sans_serif.ttf ||
  e2e_fail "fonts/ms_sans_serif.ttf is not the stand-in that the Linux program uses"
for f in fonts/DejaVuSansCondensed.ttf fonts/ms_sans_serif-copyright.txt fonts/LGPL-2.1.txt \
         fonts/DejaVu-copyright.txt licenses/Loja.txt licenses/Qt-copyright.txt licenses/LGPL-3.txt; do
  [ -s "$WIN_APP/$f" ] || e2e_fail "no $f in the folder"
done

e2e_step "the installer is there"
installer=$(ls "$WIN_BUILD"/package/Loja-*-win64.exe)
echo "   $(basename "$installer"): $(du -k "$installer" | cut -f1) KiB; the folder: $(du -sk "$WIN_APP" | cut -f1) KiB"
e2e_end
