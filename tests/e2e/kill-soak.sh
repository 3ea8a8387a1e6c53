#!/usr/bin/env bash
# Kills an autoplayed game with SIGKILL at random moments, COUNT times over one data folder of its own, and
# starts the game after each kill. After every kill:
#   - once a save has been written, the main save file is there (a write never leaves the folder without it);
#   - the main file alone (copied to a scratch folder, without its backup, beside the simulated store's
#     account) loads and plays with nothing on standard error: it is whole and usable, so it holds the last
#     write that finished, and no progress older than that write (at the latest the last minute save) is lost;
#   - a start on the folder itself exits 0 with nothing on standard error, plays, and comes to the same state
#     as the main file alone (it loaded the main file, not the backup);
#   - the worlds, lines and tables unlocked never go backwards from one start to the next.
#
#   kill-soak.sh [COUNT] [FORGE]      COUNT defaults to 25, FORGE to the release build's forge.
#   KILL_SOAK_MAX_MS (default 1500): the longest a run plays before its kill, in wall-clock milliseconds.
#   KILL_SOAK_SEED: the seed of the random kill moments (default: the process id), printed at the start.
set -euo pipefail

count=${1:-25}
here=$(cd "$(dirname "$0")" && pwd)
forge=${2:-$here/../../build/release/app/forge}
max_ms=${KILL_SOAK_MAX_MS:-1500}
seed=${KILL_SOAK_SEED:-$$}
RANDOM=$seed

work=$(mktemp -d "${TMPDIR:-/tmp}/forge-kill-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
scratch=$work/scratch
main=$data/Save/SaveFile1.data
echo "kill-soak: $count kills, up to $max_ms ms of play each, seed $seed, folder $work"

fail() {
    echo "kill-soak: kill $1: $2" >&2
    echo "kill-soak: the folder after the kill is kept in $work.failed" >&2
    rm -rf "$work.failed"
    cp -a "$work" "$work.failed"
    exit 1
}

# A report field as a number.
field() { sed -n "s/.*\"$2\": \\([0-9.-]*\\).*/\\1/p" "$1" | head -n 1; }

# Starts the game on folder $2 for three seconds (no scripted player, so nothing is spent or bought), with the
# report in $3; fails kill $1 unless the run exits 0, says nothing on standard error, finishes its start-up
# and plays. Both starts of a kill draw the same random numbers (one seed): unseeded, the draws of their first
# seconds (a customer's wish, a prize) would make their money part.
start_and_check() {
    local kill=$1 folder=$2 report=$3 rc=0
    "$forge" --headless --seconds 3 --seed 1 --data-dir "$folder" --report "$report" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 0 ] || fail "$kill" "a start on $folder exited with $rc: $(head -n 3 "$work/err")"
    [ ! -s "$work/err" ] || fail "$kill" "a start on $folder wrote to standard error: $(head -n 3 "$work/err")"
    grep -q "start-up finished" "$work/out" || fail "$kill" "a start on $folder did not finish its start-up"
    [ "$(field "$report" frames)" = 150 ] || fail "$kill" "a start on $folder did not play its 150 frames"
    [ "$(field "$report" errorsLogged)" = 0 ] || fail "$kill" "a start on $folder logged errors"
}

# Progress as one number that never falls: the worlds first, then the lines and tables (moving on to a new
# world resets the lines and tables of the world left behind, so their count alone may fall).
# A world reset takes that world's lines and tables back to its first: it counts above them.
unlocked() {
    echo $(( $(field "$1" worldsUnlocked) * 1000000 + $(field "$1" worldResets) * 10000 + $(field "$1" linesUnlocked) * 100 +
             $(field "$1" tablesUnlocked) ))
}

saved_once=0
last_unlocked=0
for ((kill = 1; kill <= count; ++kill)); do
    "$forge" --headless --autoplay --seconds 100000 --seed "$kill" --data-dir "$data" >/dev/null 2>"$work/play-err" &
    pid=$!
    ms=$(( (RANDOM * 32768 + RANDOM) % max_ms ))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -s "$work/play-err" ]; then
        fail "$kill" "the played run wrote to standard error: $(head -n 3 "$work/play-err")"
    fi

    if [ -e "$main" ]; then
        saved_once=1
    elif [ "$saved_once" = 1 ]; then
        fail "$kill" "the main save file is missing"
    else
        continue  # killed before the new game's first write
    fi

    rm -rf "$scratch"
    mkdir -p "$scratch/Save"
    cp "$main" "$scratch/Save/"
    # The simulated store's account stands for the platform store, which both starts meet alike: a purchase
    # paid before the kill and not yet finished comes again to each of them.
    if [ -d "$data/Store" ]; then cp -r "$data/Store" "$scratch/"; fi
    start_and_check "$kill" "$scratch" "$work/alone.json"
    start_and_check "$kill" "$data" "$work/start.json"
    for f in money diamonds worldsUnlocked linesUnlocked tablesUnlocked levelSum; do
        [ "$(field "$work/alone.json" $f)" = "$(field "$work/start.json" $f)" ] ||
            fail "$kill" "the start did not come to the main file's state ($f)"
    done
    now=$(unlocked "$work/start.json")
    [ "$now" -ge "$last_unlocked" ] || fail "$kill" "progress fell from $last_unlocked to $now (worlds x 1000000 + resets x 10000 + lines x 100 + tables)"
    last_unlocked=$now
done
echo "kill-soak: $count kills, every start loaded its main file and played; progress $last_unlocked (worlds x 1000000 + resets x 10000 + lines x 100 + tables)"
