#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test (unit tests,
# content checks and every scenario replay in tests/scenarios/).
set -euo pipefail
source "$(dirname "$0")/build.sh"
ctest --preset default -j "$jobs"
