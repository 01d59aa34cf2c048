#!/usr/bin/env bash
# Installs what the game needs, builds it, and starts it in a window.
# Extra arguments go to the game (try --help).
set -euo pipefail
source "$(dirname "$0")/build.sh"
exec ./build/default/coachway "$@"
