#!/usr/bin/env bash
# Installs what is missing, builds forge and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=${FORGE_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(scripts/jobs.sh)"
# The test presets point HOME and XDG_DATA_HOME at this empty folder: a test that runs the game without a data
# folder of its own would write the player's save there, and fails the run.
sentinel=build/$preset/home-sentinel
rm -rf "$sentinel"
mkdir -p "$sentinel"
rc=0
ctest --preset "$preset" "$@" || rc=$?
if [ -n "$(ls -A "$sentinel")" ]; then
  echo "error: the tests wrote into the home folder ($sentinel); each run of the game needs its own data folder:" >&2
  find "$sentinel" -mindepth 1 | head -n 20 >&2
  [ "$rc" -ne 0 ] || rc=1
fi
exit "$rc"
