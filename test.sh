#!/usr/bin/env bash
# Installs what is missing, builds forge and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
# ccache shares results between checkouts when paths are kept relative to the checkout.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/deps.sh
preset=${FORGE_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
