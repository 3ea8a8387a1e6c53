#!/usr/bin/env bash
# Installs what is missing, builds forge and starts it. Pass --headless to run without a window;
# every other argument goes to forge as it is.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target forge
exec build/release/app/forge "$@"
