#!/usr/bin/env bash
# Makes the Wine prefix that the Windows checks share, in the Windows build
# folder: prefix.sh BUILD. A crash ends the program at once (no Wine debugger
# to answer); the regional settings are Wine's defaults for the C locale.
set -euo pipefail
mkdir -p "$1"
build=$(cd "$1" && pwd)
export WINEPREFIX=$build/wine-prefix HOME=$build/wine-home WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
unset DISPLAY WINEARCH
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
started=$(date +%s%N)
# (Wine warns on a 64-bit-only system that 32-bit programs cannot run: the
# program and its installer are 64-bit.)
wineboot -i 2>&1 | grep -v -e 'wine32 is missing' -e 'multiarch' -e 'dpkg --add-architecture' -e 'apt-get update' \
  -e 'apt-get install wine32' -e 'created the configuration' -e 'syswow64' -e 'has been updated' -e '^\s*$' || true
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix in $WINEPREFIX"; exit 1; }
echo "Wine prefix made in $((($(date +%s%N) - started) / 1000000)) ms: $WINEPREFIX"
