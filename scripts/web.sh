#!/usr/bin/env bash
# Builds the browser version and serves it on 127.0.0.1 (python3's http.server, plus the
# compressed copies); open the address it prints. Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/web-build.sh
exec python3 scripts/web_serve.py build/web --port "${PORT:-8080}"
