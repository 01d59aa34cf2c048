#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window need. Safe to run again.
set -euo pipefail
pkgs=(build-essential cmake pkg-config git
      libsqlite3-dev libbullet-dev nlohmann-json3-dev
      libsdl2-dev libgl-dev libimgui-dev
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      libstb-dev fonts-dejavu-core librsvg2-bin python3
      xvfb xauth libgl1-mesa-dri xdotool)
pkgs+=(dpkg-dev file)  # cpack's .deb: dpkg-shlibdeps reads the program's libraries
pkgs+=(chromium python3-websocket)  # the browser build's checks (scripts/web-deps.sh adds Emscripten)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -q
# The downloaded .debs are not kept: on a small disk they would crowd out the build.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
  -o APT::Keep-Downloaded-Packages=false "${missing[@]}"
