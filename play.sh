#!/usr/bin/env bash
# Installs what is missing, builds forge and starts it. Pass --headless to run without a window;
# every other argument goes to forge as it is.
set -euo pipefail
cd "$(dirname "$0")"
# ccache shares results between checkouts when paths are kept relative to the checkout.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target forge
exec build/release/app/forge "$@"
