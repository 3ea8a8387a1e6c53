#!/usr/bin/env bash
# Installs what is missing, builds forge and starts it. Pass --headless to run without a window;
# every other argument goes to forge as it is, and a relative path in them (--data-dir, --report,
# --screenshot) is taken from the folder play.sh was started in, as forge itself takes it.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
(
  cd "$top"
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target forge
)
exec "$top/build/release/app/forge" "$@"
