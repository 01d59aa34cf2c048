#!/usr/bin/env bash
# Builds the browser version (the web preset) into build/web: the libraries first, once
# (scripts/web-deps.sh), then the game with Emscripten.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${COACHWAY_JOBS:-$(nproc 2>/dev/null || echo 2)}  # COACHWAY_JOBS=3 on a shared machine
bash scripts/web-deps.sh
# emcc needs node's acorn module, which Debian keeps in its own node folder.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web
cmake --build --preset web -j "$jobs"
