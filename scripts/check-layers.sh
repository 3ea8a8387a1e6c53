#!/usr/bin/env bash
# Checks that the folders keep their order: no source includes a header of a later folder, and every forge
# library finds the symbols it uses in itself or in the libraries it declares (the programs link every
# library whole, which would hide a missing declaration until the day someone links a library alone).
#   scripts/check-layers.sh <build dir>     (the map is <build dir>/forge-layers.txt, written by CMake)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: check-layers.sh <build dir>}
map="$build/forge-layers.txt"
[ -f "$map" ] || { echo "check-layers: no $map; configure the build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

read -r -a folders <<<"$(sed -n 's/^folders //p' "$map" | tr ';' ' ')"

# The place of the folder that holds a path (the longest listed folder it lies in), or -1.
rank_of() {
  local path=$1 best=-1 best_len=-1 i
  for i in "${!folders[@]}"; do
    local f=${folders[$i]}
    if [[ $path == "$f"/* && ${#f} -gt $best_len ]]; then best=$i; best_len=${#f}; fi
  done
  echo "$best"
}

# 1. Includes point down (or sideways within a folder), never up.
cd "$top"
declare -A rank_cache
while IFS= read -r file; do
  dir=${file%/*}
  if [[ -z ${rank_cache[$dir]+x} ]]; then rank_cache[$dir]=$(rank_of "$file"); fi
  own=${rank_cache[$dir]}
  [ "$own" -ge 0 ] || continue
  while IFS= read -r inc; do
    idir=${inc%/*}
    if [[ -z ${rank_cache[$idir]+x} ]]; then rank_cache[$idir]=$(rank_of "$inc"); fi
    other=${rank_cache[$idir]}
    if [ "$other" -gt "$own" ]; then
      echo "check-layers: $file includes $inc, a later folder (${folders[$other]})"
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- '*.h' '*.cpp' '*.hpp')

# 2. Every library's undefined symbols are defined by itself or by what it declares, transitively.
declare -A archive deps
libs=()
while IFS=$'\t' read -r kind name file rest; do
  [ "$kind" = library ] || continue
  libs+=("$name"); archive[$name]=$file; deps[$name]=${rest//;/ }
done <"$map"
for lib in "${libs[@]}"; do
  if [ ! -f "${archive[$lib]}" ]; then
    echo "check-layers: the archive of $lib, ${archive[$lib]}, is missing; build first" >&2
    exit 2
  fi
  nm -g --defined-only "${archive[$lib]}" 2>/dev/null | awk 'NF>=3 {print $3}' | sort -u >"$work/$lib.def"
  nm -g --undefined-only "${archive[$lib]}" 2>/dev/null | awk '{print $NF}' | sort -u >"$work/$lib.undef"
done
cat "$work"/*.def | sort -u >"$work/all.def"
closure() {
  local seen=" " queue=("$@") d
  while [ ${#queue[@]} -gt 0 ]; do
    d=${queue[0]}; queue=("${queue[@]:1}")
    [[ $seen == *" $d "* ]] && continue
    seen+="$d "
    [ -n "${deps[$d]+x}" ] && queue+=(${deps[$d]})
  done
  echo "$seen"
}
for lib in "${libs[@]}"; do
  reach=$(closure "$lib")
  : >"$work/reach.def"
  for d in $reach; do [ -f "$work/$d.def" ] && cat "$work/$d.def" >>"$work/reach.def"; done
  sort -u -o "$work/reach.def" "$work/reach.def"
  # Symbols some forge library defines, which this one uses but cannot reach.
  missing=$(comm -23 "$work/$lib.undef" "$work/reach.def" | comm -12 - "$work/all.def")
  if [ -n "$missing" ]; then
    echo "check-layers: $lib uses symbols of libraries it does not declare:"
    while IFS= read -r sym; do
      owners=$(grep -lxF -- "$sym" "$work"/*.def | xargs -n1 basename | sed 's/\.def$//' | grep -vx all | tr '\n' ' ')
      echo "  $(c++filt -- "$sym")   (in: $owners)"
    done < <(echo "$missing" | head -n 20)
    failed=1
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "check-layers: the folders are out of order (see above)" >&2
  exit 1
fi
echo "check-layers: ${#libs[@]} libraries, includes and symbols in order"
