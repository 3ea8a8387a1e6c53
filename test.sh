#!/usr/bin/env bash
# Installs what is missing, builds forge and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=${FORGE_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(scripts/jobs.sh)"
ctest --preset "$preset" "$@"
