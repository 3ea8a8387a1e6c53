#!/usr/bin/env bash
# Re-makes the golden save of tests/game/GoldenSaveTest.cpp: a seeded headless autoplay run of ten game
# minutes in a data folder of its own, whose slot 1 becomes the fixture.
#
# The fixture stands for the saves that players of earlier builds have on their disks. Do not re-make it
# because the test fails: a failing golden-save test means that this build no longer reads what an older
# build wrote. Re-make it only on purpose (a save format change that comes with its own upgrade of old
# files), and then update the expected values of the test from the report this script prints.
#
# usage: tools/make-golden-save.sh [build folder, default build/release]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
forge="$build/app/forge"
fixture="$root/tests/game/fixtures/golden-save/SaveFile1.data"
[[ -x "$forge" ]] || { echo "no $forge: build the release preset first" >&2; exit 1; }

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
TZ=UTC0 "$forge" --headless --autoplay --seed 11 --seconds 600 --data-dir "$data" --report "$data/report.json"
mkdir -p "$(dirname "$fixture")"
cp "$data/Save/SaveFile1.data" "$fixture"
cat "$data/report.json"
echo "wrote $fixture"
