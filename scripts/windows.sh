#!/usr/bin/env bash
# Builds the program for 64-bit Windows on Debian: cross-compiled with MinGW-w64,
# gathered with exactly the libraries and plugins it needs into a folder that
# runs as it is on any Windows machine, and packed into a Windows installer.
#
#   scripts/windows.sh [--checks] [BUILD_DIR]      (default: build-windows/)
#
# gives
#   BUILD_DIR/                  the build (preset "windows-cross")
#   BUILD_DIR/Loja/             loja.exe with its DLLs, plugins and font: copy it
#                               anywhere and run loja.exe
#   BUILD_DIR/package/Loja-<version>-win64.exe
#                               the installer (NSIS; /S installs silently)
# and, with --checks, the programs of the Windows checks (tests/windows/).
#
# The Qt for Windows comes from LOJA_QT_WINDOWS (an installed Qt 6.4 for
# MinGW-w64 x86-64, as unpacked from ../shared/windows/), or else from the
# cache: built there once from Debian's own qt6-base source (fetched through
# apt from this machine's Debian sources), which takes half an hour or more.
#   LOJA_WINDOWS_CACHE  the cache (default: ~/.cache/loja-windows)
#   scripts/windows.sh --qt      only makes sure the cache has its Qt; prints it
#   scripts/windows.sh --which-qt  prints the Qt that would be used, if any
#                                (exit code 1 when there is none at hand, 2
#                                when LOJA_QT_WINDOWS names no Qt for Windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${LOJA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/loja-windows}
mingw=x86_64-w64-mingw32

# The Qt of the cache has the version of Debian's own Qt, whose tools (moc, uic,
# rcc) the cross builds use.
host_qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null
}
cached_qt() {
  echo "$cache/qt-$(host_qt_version | sed 's/+.*//')-mingw64"
}
is_qt() {
  [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/bin/Qt6Core.dll" ]
}
which_qt() {
  if [ -n "${LOJA_QT_WINDOWS:-}" ]; then
    is_qt "$LOJA_QT_WINDOWS" || { echo "LOJA_QT_WINDOWS=$LOJA_QT_WINDOWS holds no Qt for Windows" >&2; return 2; }
    echo "$LOJA_QT_WINDOWS"
    return 0
  fi
  local q
  q=$(cached_qt)
  is_qt "$q" || return 1
  echo "$q"
}

# Debian's qt6-base source, fetched through apt from a private list of deb-src
# entries made from this machine's own Debian entries (same addresses, suites,
# components and keys): the machine's apt configuration is left as it is.
fetch_qt_source() {
  local dir=$1 version=$2 apt_dir=$1/apt codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  {
    # One-line entries of sources.list ...
    grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      grep -w "$codename" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' || true
  } >"$apt_dir/sources.list"
  # ... and deb822 stanzas of *.sources whose suites name this release.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush() { if (stanza != "" && stanza ~ ("Suites:[^\n]*" rel) && stanza ~ /Types:[^\n]*deb/)
                           { sub(/Types:[^\n]*/, "Types: deb-src", stanza); printf "%s\n", stanza } stanza = "" }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  local apt=(apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list"
             -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
             -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  "${apt[@]}" update
  (cd "$dir" && "${apt[@]}" source --download-only "qt6-base=$version")
}

# Qt for Windows, built from that source with the same compilers and Debian's
# Qt as host tools: Core, Gui, Widgets and Test as DLLs, the Windows platform
# plugins and style. Left out: what the program never uses (network, SQL,
# printing, OpenGL, D-Bus, XML), and tablets (the +dfsg source has no wintab).
build_qt() {
  local dest=$1 version work src
  version=$(host_qt_version)
  [ -n "$version" ] || { echo "Debian's Qt tools (qt6-base-dev-tools) are not installed" >&2; return 1; }
  work=$cache/qt-source
  mkdir -p "$work"
  echo "Building Qt ${version%%+*} for Windows from Debian's qt6-base $version in $work (half an hour or more)"
  local started=$SECONDS
  ls "$work"/qt6-base_*.dsc >/dev/null 2>&1 || fetch_qt_source "$work" "$version"
  src=$work/src
  if [ ! -f "$src/CMakeLists.txt" ]; then
    rm -rf "$src"
    # With Debian's patches (its security fixes among them).
    dpkg-source -x "$work"/qt6-base_*.dsc "$src"
  fi
  rm -rf "$work/build" "$dest.partial"
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dest.partial" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_testlib=ON -DFEATURE_system_zlib=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF
  cmake --build "$work/build"
  cmake --install "$work/build"
  rm -rf "$dest.partial/doc"
  mv "$dest.partial" "$dest"
  echo "Qt for Windows built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s: $dest"
}

# The Qt to build against: the one given, the cache's, or one built now.
qt_for_windows() {
  local q
  if q=$(which_qt); then
    echo "$q"
    return 0
  fi
  [ -z "${LOJA_QT_WINDOWS:-}" ] || return 1
  q=$(cached_qt)
  build_qt "$q" >&2
  echo "$q"
}

case "${1:-}" in
--which-qt)
  which_qt
  exit
  ;;
--qt)
  "$root/scripts/setup.sh" windows
  qt_for_windows
  exit
  ;;
esac

checks=
if [ "${1:-}" = --checks ]; then checks=1; shift; fi
build=${1:-$root/build-windows}
"$root/scripts/setup.sh" windows
qt=$(qt_for_windows)
echo "Qt for Windows: $qt"
export LOJA_QT_WINDOWS=$qt
(cd "$root" && cmake --preset windows-cross -B "$build" >/dev/null)
# The program (with --checks, also the programs that the Windows checks run).
targets=(loja)
if [ -n "$checks" ]; then targets+=(windows_checks); fi
cmake --build "$build" --target "${targets[@]}"
# The folder to copy, and the installer.
rm -rf "$build/Loja"
cmake --install "$build" --prefix "$build/Loja" --strip >/dev/null
(cd "$build" && cpack -G NSIS -B "$build/package" >/dev/null)
rm -rf "$build/package/_CPack_Packages"
ls "$build"/package/*.exe
