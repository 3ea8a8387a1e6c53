#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each one briefly on its seed corpus
# (fuzz/<target>/corpus, copied so the checked-in seeds stay as they are).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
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
  echo "fuzz smoke: fuzz_$name for ${seconds}s"
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work.log" 2>&1 || {
    tail -n 40 "$work.log"; echo "fuzz_$name found a crash" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done
[ $found -eq 1 ] || echo "fuzz smoke: no fuzz targets yet"
