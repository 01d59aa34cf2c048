#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test (unit tests,
# content checks and every scenario replay in tests/scenarios/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
