#!/usr/bin/env bash
# The program of the unpacked package, started with its desktop entry's command,
# shows "Menu Principal" and ends with exit code 0 on "&Sair".
#   start_packaged.sh ROOT        (ROOT: the package's files, unpacked)
root=${1:?the unpacked package}
entry=$root/usr/share/applications/com.example.loja.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || { echo "FAIL: no Exec line in $entry"; exit 1; }
# The desktop runs the command through PATH: here the package's bin folder.
program=$(PATH=$root/usr/bin command -v "$command") || { echo "FAIL: \"$command\" is not in $root/usr/bin"; exit 1; }
source "$(dirname "$0")/../e2e/lib.sh" "$program"

e2e_begin
e2e_step "the desktop entry's command \"$command\" ($program) shows \"Menu Principal\""
e2e_start
e2e_step "\"&Sair\" ends the program with exit code 0"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
