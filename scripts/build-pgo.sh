#!/usr/bin/env bash
# Builds the fastest headless forge: profile-guided, link-time optimised and at -O3, in build/release-pgo
# (forge and the benchmarks; no tests). It builds an instrumented forge in build/pgo-train, lets its scripted
# player play a training game in a data folder of its own (another seed than the benchmarks'), and builds
# build/release-pgo from scratch with the profile that game wrote to build/pgo-profile. Play is the same as
# the release build's to the bit: the optimiser only places, inlines, unrolls and clones code differently (no
# floating-point shortcuts: no reordered sums, and no fused multiply-add on the baseline x86-64 the build
# targets), and the script checks it on a run of both builds. -O3 takes a few per cent off the 1800 s run
# here; the release build, which every test program links, stays at -O2, the quicker to build.
#   scripts/build-pgo.sh        (the check needs a configured build/release: ./test.sh or ./play.sh makes it)
#
# Once profile data and the whole-program view change what GCC 12 inlines, it warns of copies inside
# std::string that cannot happen (-Wrestrict, -Wstringop-overflow, -Wstringop-overread: a short string's
# buffer taken for a long one's), and the link-time view finds the frames of one coroutine in two files
# unlike (-Wodr: it compares the compiler's own temporaries by name). release-pgo silences those four; the
# release build still has the first three, and has no whole-program view for the fourth.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(scripts/jobs.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset pgo-train >/dev/null
cmake --build --preset pgo-train --target forge -j "$jobs"
# Emptied after the build, whose instrumented table generator writes a profile of its own.
rm -rf build/pgo-profile
build/pgo-train/app/forge --headless --autoplay --seconds 1800 --seed 7 --data-dir "$work/train" >"$work/train.log" 2>&1 ||
    { echo "build-pgo: the training game failed:" >&2; cat "$work/train.log" >&2; exit 1; }
# The optimised build takes a missing profile quietly, so make sure there is one.
if grep -q '^profiling:' "$work/train.log" || ! compgen -G 'build/pgo-profile/app#CMakeFiles#forge.dir#*.gcda' >/dev/null; then
    echo "build-pgo: the training game wrote no whole profile to build/pgo-profile:" >&2
    cat "$work/train.log" >&2
    exit 1
fi

# Nothing tells ninja that the profile changed, so every object is built again.
cmake --preset release-pgo >/dev/null
cmake --build --preset release-pgo --target clean >/dev/null
# Without the compiler cache, which is not sure to notice that the profile changed.
CCACHE_DISABLE=1 cmake --build --preset release-pgo -j "$jobs"

if [ -f build/release/build.ninja ]; then
    cmake --build --preset release --target forge -j "$jobs" >/dev/null
    # Both games start at noon UTC of today, so that neither crosses a day boundary the other does not.
    offset=$((43200 - $(date +%s) % 86400))
    for b in release release-pgo; do
        TZ=UTC build/$b/app/forge --headless --autoplay --seconds 600 --seed 1 --clock-offset "$offset" \
            --data-dir "$work/$b" --report "$work/$b.json" >"$work/$b.log" 2>&1 ||
            { echo "build-pgo: the game of build/$b failed:" >&2; cat "$work/$b.log" >&2; exit 1; }
    done
    cmp -s "$work/release.json" "$work/release-pgo.json" ||
        { echo "build-pgo: build/release-pgo plays otherwise than build/release:" >&2;
          diff "$work/release.json" "$work/release-pgo.json" >&2; exit 1; }
    echo "build-pgo: build/release-pgo/app/forge plays as build/release/app/forge does"
else
    echo "build-pgo: build/release-pgo/app/forge is built (no build/release to hold its play against)"
fi
