#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need,
# when they are missing. Safe to run again: it installs nothing that is there.
#   scripts/setup.sh          everything: build, program, tests, benchmarks
#   scripts/setup.sh run      only what building and running the program needs
#   scripts/setup.sh windows  what building for Windows and checking the
#                             program under Wine needs (scripts/windows.sh and
#                             the test command ask for it only when a Qt for
#                             Windows is at hand)
set -euo pipefail

# Building and running the program, also without a display (Xvfb, openbox, a
# private session bus; the screenshot).
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-tools-dev qt6-tools-dev-tools qt6-base-dev-tools libgl-dev libxcb1-dev
  fonts-wine fonts-dejavu-core fonts-dejavu-extra
  # The toolkit's own Brazilian Portuguese (the fields' context menus).
  qt6-translations-l10n
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils dbus imagemagick
)
if [ "${1:-}" = windows ]; then
  packages=(
    # The cross build (Debian's Qt tools: moc, uic, rcc) and the installer.
    cmake ninja-build qt6-base-dev-tools g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis
    # Qt for Windows from Debian's source, when none is given: its unpacking.
    dpkg-dev xz-utils
    # The checks: Wine on the end-to-end tests' X session.
    wine64 wine xvfb xauth openbox xdotool x11-utils x11-xserver-utils dbus imagemagick xclip
  )
elif [ "${1:-}" != run ]; then
  packages+=(
    # End-to-end tests, the sanitizer pass and the benchmarks.
    xclip wmctrl clang libclang-rt-14-dev valgrind
    # The X clients of the hostile-neighbour tests (selections, XTest keys).
    python3-xlib x11-xkb-utils
    # The accessibility tests: the accessibility bus and its Python client;
    # Orca, the screen reader, run headless (its settings kept in memory).
    at-spi2-core python3-pyatspi orca
    # The package: its dependencies computed, its checks (lintian reads the
    # manual pages with man; the software-centre entry, the scalable icon, the
    # launch through the desktop entry with its startup notification).
    dpkg-dev lintian desktop-file-utils man-db appstream libxml2-utils librsvg2-bin
    libgtk-3-bin python3-xlib
    # The Wayland study and check: a headless compositor with Xwayland.
    weston xwayland qt6-wayland
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  # Another installation running at the same moment is waited for, not failed on.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
