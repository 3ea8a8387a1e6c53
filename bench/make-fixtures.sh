#!/usr/bin/env bash
# Renews the saved games that the benchmarks load: bench/fixtures/game-30m and bench/fixtures/game-3h, each
# the data folder of a headless autoplay run of forge from a new game with seed 1 (1800 and 10800 game
# seconds), with the run's report beside it (<name>.report.json). The two runs go side by side; the 3-hour
# one, the longer, takes some fifteen seconds of a release build. Both games start at one moment of the
# calendar and in one zone, 2026-12-30 12:00 UTC (the game follows the local calendar), which the
# benchmarks know: they load each saved game, in that zone, a minute and a half after its run ended.
#   bench/make-fixtures.sh [build dir]      (default: build/release, whose target forge must be built)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
forge="$build/app/forge"
[ -x "$forge" ] || { echo "make-fixtures: no $forge; build the target forge first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start_utc=1798632000  # 2026-12-30 12:00 UTC: kClockStartUtc of HeadlessAutoplayBench.cpp
offset=$((start_utc - $(date +%s)))

play() {  # name seconds
    TZ=UTC "$forge" --headless --autoplay --seed 1 --seconds "$2" --clock-offset "$offset" --data-dir "$work/$1" \
        --report "$work/$1.report.json" >"$work/$1.log" 2>&1 ||
        { echo "make-fixtures: the $1 run failed:" >&2; cat "$work/$1.log" >&2; return 1; }
}
play game-30m 1800 & p30=$!
play game-3h 10800 & p3h=$!
wait "$p30" && wait "$p3h"

for name in game-30m game-3h; do
    rm -f "$work/$name/forge.lock"
    # the run's event logs, the game's and those of the kit's service stand-ins: the game does not read them
    rm -f "$work/$name/analytics.jsonl" "$work/$name"/kit_*.jsonl
    rm -rf "${top:?}/bench/fixtures/$name"
    mkdir -p "$top/bench/fixtures"
    cp -r "$work/$name" "$top/bench/fixtures/$name"
    cp "$work/$name.report.json" "$top/bench/fixtures/$name.report.json"
    echo "make-fixtures: bench/fixtures/$name: $(tail -n 1 "$work/$name.log")"
done
