#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each one briefly on its seed corpus
# (fuzz/<target>/corpus, copied so the checked-in seeds stay as they are).
#
# By default each target runs a fixed number of inputs from a fixed seed, so that a tree's run tries much the
# same inputs each time (not all alike: the code's coverage, which steers the mutations, can follow the
# addresses it is given) and CI's answer hangs as little as it can on chance. FUZZ_SEED and FUZZ_RUNS change
# them; FUZZ_SECONDS=<n> instead searches for <n> seconds a target from a random seed, to look further. An
# input that fails goes into the target's corpus with the mend, so that the smoke keeps trying it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${FUZZ_SECONDS:-}" ]; then
  budget=(-max_total_time="$FUZZ_SECONDS")
  what="for ${FUZZ_SECONDS}s"
else
  budget=(-seed="${FUZZ_SEED:-1}" -runs="${FUZZ_RUNS:-30000}")
  what="for ${FUZZ_RUNS:-30000} inputs from seed ${FUZZ_SEED:-1}"
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all
found=0
for dir in fuzz/*/; do
  name=$(basename "$dir")
  bin=build/fuzz/fuzz/$name/fuzz_$name
  [ -x "$bin" ] || continue
  found=1
  work=$(mktemp -d)
  [ -d "$dir/corpus" ] && cp -r "$dir/corpus/." "$work/"
  echo "fuzz smoke: fuzz_$name $what"
  "$bin" "${budget[@]}" -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work.log" 2>&1 || {
    tail -n 40 "$work.log"; echo "fuzz_$name found a crash" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done
[ $found -eq 1 ] || echo "fuzz smoke: no fuzz targets yet"
