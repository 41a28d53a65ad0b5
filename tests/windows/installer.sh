#!/usr/bin/env bash
# The installer under Wine: "/S" installs silently, for every user, under
# Program Files, with a Start-menu shortcut "Loja" whose target is the installed
# program (whose own icon it shows) and an entry among the machine's programs;
# the program started from the shortcut's target shows "Menu Principal" and
# ends with exit code 0; the uninstaller, silent too, takes it all away.
source "$(dirname "$0")/lib.sh" "$@"

installer=$(ls "$WIN_BUILD"/package/Loja-*-win64.exe)
c=$WINEPREFIX/drive_c
folder="$c/Program Files/Loja"
shortcut="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Loja/Loja.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Loja'

gone() {
  [ ! -e "$folder" ] && [ ! -e "$(dirname "$shortcut")" ] && ! wine reg query "$key" >/dev/null 2>&1
}

win_begin

e2e_step "\"$(basename "$installer") /S\" installs silently under Program Files"
wine "$installer" /S >"$E2E_OUT/$E2E_NAME-installer.log" 2>&1 || e2e_fail "the installer failed ($?)"
for f in loja.exe Qt6Core.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll qt.conf \
         fonts/ms_sans_serif.ttf Uninstall.exe; do
  [ -f "$folder/$f" ] || e2e_fail "no $f in $folder"
done
e2e_expect "$(cd "$folder" && find . -type f ! -name Uninstall.exe | sort | md5sum)" \
  "$(cd "$WIN_APP" && find . -type f | sort | md5sum)" "the installed files, named as in the folder to copy"

e2e_step "the Start-menu shortcut \"Loja\" (for every user) starts the installed program, with its icon"
[ -f "$shortcut" ] || e2e_fail "no shortcut $shortcut"
link=$(win_tool shortcut "$(winepath -w "$shortcut" 2>/dev/null)")
target=$(sed -n 's/^target=//p' <<<"$link")
e2e_expect "$target" 'C:\Program Files\Loja\loja.exe' "the shortcut's target"
icon=$(sed -n 's/^icon=//p' <<<"$link")
case $icon in
  ,0 | 'C:\Program Files\Loja\loja.exe,0') ;;
  *) e2e_fail "the shortcut's icon is $icon, not the program's own" ;;
esac
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q 'Loja' || e2e_fail "no entry $key among the programs"

e2e_step "the program started from the shortcut's target shows \"Menu Principal\" and ends with 0"
win_start "$target"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_step "the uninstaller (\"/S\") takes the program, its shortcut and its entry away"
wine "$folder/Uninstall.exe" /S >>"$E2E_OUT/$E2E_NAME-installer.log" 2>&1 || e2e_fail "the uninstaller failed ($?)"
# (The uninstaller runs on from a copy of itself, and ends a moment later.)
e2e_wait_until "the uninstalling" gone
e2e_end
