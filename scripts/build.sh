#!/usr/bin/env bash
# Installs what the build needs and builds the default preset from the repository root.
# Run on its own, or sourced by play.sh and test.sh, which go on from there with `jobs` set.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$jobs"
