#!/usr/bin/env bash
# Prints how many build jobs to run: the cores that are not busy already (at least 4), so that a build
# started beside others does not drive the machine into swap. FORGE_JOBS overrides it.
if [ -n "${FORGE_JOBS:-}" ]; then echo "$FORGE_JOBS"; exit 0; fi
cores=$(nproc)
# Runnable tasks right now (not the load average, which still counts a build that has just ended).
busy=$(awk '/^procs_running/ {print $2 - 1}' /proc/stat)
free=$((cores - busy))
[ "$free" -lt 4 ] && free=4
echo "$free"
