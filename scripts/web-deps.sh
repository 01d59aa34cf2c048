#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, SQLite, Dear ImGui) with Emscripten,
# from Debian's own source packages, once, into a cache folder outside the source tree.
# Safe to run again: a library whose stamp matches its pinned version is not rebuilt.
#   COACHWAY_WEB_CACHE   where sources and the built prefix go (default ~/.cache/coachway-web)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Pinned source versions (Debian 12 "bookworm").
SDL2_VERSION="2.26.5+dfsg-1"
BULLET_VERSION="3.24+dfsg-2"
SQLITE_VERSION="3.40.1-2+deb12u2"
IMGUI_VERSION="1.86+ds-1"
IMGUI_BUILD=2  # bump when the way it is built changes

cache="${COACHWAY_WEB_CACHE:-$HOME/.cache/coachway-web}"
prefix="$cache/prefix"
src="$cache/src"
work="$cache/build"
jobs=${COACHWAY_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$prefix/lib" "$prefix/include" "$src" "$work"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# Toolchain: emcc needs node's acorn module; the SQLite amalgamation is made with tclsh.
pkgs=(emscripten node-acorn dpkg-dev tcl cmake make python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
need_update=0
if [ ${#missing[@]} -gt 0 ]; then need_update=1; fi

# Source packages come from the mirror apt already uses for binaries.
srclist=/etc/apt/sources.list.d/coachway-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  mirror=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1 | awk '{print $2}')
  [ -n "$mirror" ] || mirror=$(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | head -n 1 | awk '{print $2}')
  [ -n "$mirror" ] || mirror="http://deb.debian.org/debian"
  echo "web-deps: adding deb-src entries for $mirror"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" | $SUDO tee "$srclist" >/dev/null
  need_update=1
fi
if [ "$need_update" -eq 1 ]; then
  $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
    -o APT::Keep-Downloaded-Packages=false "${missing[@]}"
fi
# Debian's node modules (acorn) for whichever node is first on PATH.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

stamp_ok() { [ -f "$prefix/.$1" ] && [ "$(cat "$prefix/.$1")" = "$2" ]; }
stamp() { echo "$2" > "$prefix/.$1"; }

# fetch PACKAGE VERSION DIR: unpacked source of that exact version in $src/DIR
fetch() {
  local pkg=$1 ver=$2 dir=$3
  if [ -f "$src/$dir/.version" ] && [ "$(cat "$src/$dir/.version")" = "$ver" ]; then return; fi
  rm -rf "${src:?}/$dir"
  (cd "$src" && apt-get source -q --download-only "$pkg=$ver")
  local dsc
  dsc=$(ls "$src"/"${pkg}"_"${ver#*:}".dsc)
  (cd "$src" && dpkg-source -x --no-check "$dsc" "$dir" >/dev/null)
  echo "$ver" > "$src/$dir/.version"
}

if ! stamp_ok sdl2 "$SDL2_VERSION"; then
  echo "web-deps: SDL2 $SDL2_VERSION"
  fetch libsdl2 "$SDL2_VERSION" sdl2
  rm -rf "$work/sdl2"
  emcmake cmake -S "$src/sdl2" -B "$work/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$work/sdl2" -j "$jobs" >/dev/null
  cmake --install "$work/sdl2" >/dev/null
  stamp sdl2 "$SDL2_VERSION"
fi

if ! stamp_ok bullet "$BULLET_VERSION"; then
  echo "web-deps: Bullet $BULLET_VERSION"
  fetch bullet "$BULLET_VERSION" bullet
  rm -rf "$work/bullet"
  emcmake cmake -S "$src/bullet" -B "$work/bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$work/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet"
  (cd "$src/bullet/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  find "$work/bullet" -name 'lib*.a' \( -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' \
    -o -name 'libLinearMath.a' \) -exec cp {} "$prefix/lib/" \;
  stamp bullet "$BULLET_VERSION"
fi

if ! stamp_ok sqlite "$SQLITE_VERSION"; then
  echo "web-deps: SQLite $SQLITE_VERSION"
  fetch sqlite3 "$SQLITE_VERSION" sqlite3
  rm -rf "$work/sqlite"
  mkdir -p "$work/sqlite"
  # The amalgamation is generated natively (it is C source, the same for every target).
  (cd "$work/sqlite" && "$src/sqlite3/configure" >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
  cp "$work/sqlite/sqlite3.h" "$prefix/include/"
  stamp sqlite "$SQLITE_VERSION"
fi

if ! stamp_ok imgui "$IMGUI_VERSION.$IMGUI_BUILD"; then
  echo "web-deps: Dear ImGui $IMGUI_VERSION"
  fetch imgui "$IMGUI_VERSION" imgui
  rm -rf "$work/imgui"
  mkdir -p "$work/imgui" "$prefix/include/imgui"
  objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    o="$work/imgui/$(basename "$f").o"
    em++ -O2 -std=c++17 -c "$src/imgui/$f.cpp" -o "$o" -I"$src/imgui" -I"$prefix/include/SDL2" \
      -DIMGUI_IMPL_OPENGL_ES3
    objs+=("$o")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  mkdir -p "$prefix/include/imgui/backends"
  cp "$src/imgui"/*.h "$prefix/include/imgui/"
  cp "$src/imgui/backends/imgui_impl_sdl.h" "$src/imgui/backends/imgui_impl_opengl3.h" \
    "$src/imgui/backends/imgui_impl_opengl3_loader.h" "$prefix/include/imgui/backends/"
  stamp imgui "$IMGUI_VERSION.$IMGUI_BUILD"
fi

# Header-only libraries from Debian's binary packages, copied so the build never sees /usr/include.
for p in nlohmann-json3-dev libstb-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || \
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
      -o APT::Keep-Downloaded-Packages=false "$p"
done
mkdir -p "$prefix/include/headers"
cp -r /usr/include/nlohmann "$prefix/include/headers/"
cp -r /usr/include/stb "$prefix/include/headers/"
# stb's implementation (Debian links it as libstb.so): the two parts the window uses.
if [ ! -f "$prefix/lib/libstb.a" ]; then
  mkdir -p "$work/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' \
    > "$work/stb/stb.c"
  emcc -O2 -c "$work/stb/stb.c" -o "$work/stb/stb.o" -I"$prefix/include/headers"
  emar rcs "$prefix/lib/libstb.a" "$work/stb/stb.o"
fi

# Sources and build trees are only needed to make the prefix (about 300 MB); a version bump fetches again.
rm -rf "${work:?}" "${src:?}"
echo "web-deps: libraries ready in $prefix"
