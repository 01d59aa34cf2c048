#!/usr/bin/env bash
# Installs what the game needs, builds it, and starts it in a window.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$jobs"
exec ./build/default/coachway "$@"
