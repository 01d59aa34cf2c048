#!/usr/bin/env bash
# Redraws the reference pictures of the reference.* tests (tests/window/reference/)
# after a deliberate change to what the window draws; commit them with the change.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset default
cmake --build --preset default -j 3 --target coachway reference_check
COACHWAY_WRITE_REFERENCES=1 ctest --preset default -j 3 -R '^reference\.'
git status --short tests/window/reference
