#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test (unit tests,
# content checks and every scenario replay in tests/scenarios/).
set -euo pipefail
source "$(dirname "$0")/build.sh"
bash scripts/web-build.sh  # the browser version, which the web.* tests play in headless Chromium
ctest --preset default -j "$jobs"
