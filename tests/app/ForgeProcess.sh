#!/bin/sh
# Runs the forge program as a player's machine does, with signals, a second instance and a bare environment.
#   ForgeProcess.sh <forge> signal TERM|INT|HUP   a quit signal mid-run: exit 0, the save written at the quit
#   ForgeProcess.sh <forge> hangups                two hangups, as a closing terminal sends: the same
#   ForgeProcess.sh <forge> closedpipe             its output a pipe nobody reads any more: a quit as above
#   ForgeProcess.sh <forge> second                 a second game on a taken data folder: refused, one line
#   ForgeProcess.sh <forge> nohome                 no HOME and no XDG_DATA_HOME: refused, one line, no files
#   ForgeProcess.sh <forge> closedstderr           started with standard error closed: its lines go nowhere
#   ForgeProcess.sh <forge> helpfull               --help onto a full disk: a failure, one line
#   ForgeProcess.sh <forge> nohup                  started with hangups ignored: a hangup does not end it
set -u
forge=$1
what=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/forge-process-XXXXXX")
data="$work/data"
save="$data/Save/SaveFile1.data"
game=""
cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in "$work"/*.out "$work"/*.err; do
        [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
    done
    exit 1
}

# Starts a long game on the data folder and waits until it has started and saved once; its output goes to
# the files game.out and game.err, or with "pipe" its standard output to the named pipe $work/pipe, which this
# shell reads on fd 8.
start_game() {
    if [ "${1:-}" = pipe ]; then
        mkfifo "$work/pipe" || fail "cannot make a named pipe"
        exec 8<>"$work/pipe"
        # Started with SIGPIPE at its default, which a runner that ignores it would hand down otherwise.
        env --default-signal=PIPE "$forge" --headless --seconds 100000 --data-dir "$data" >"$work/pipe" \
            2>"$work/game.err" 8<&- &
    else
        # The hangup as the game is to see it: at its default, which a runner under nohup would hand down
        # ignored otherwise, or ignored for the nohup case.
        env "--${hangup:-default}-signal=HUP" "$forge" --headless --seconds 100000 --data-dir "$data" \
            >"$work/game.out" 2>"$work/game.err" &
    fi
    game=$!
    tries=0
    until [ -f "$save" ]; do
        kill -0 "$game" 2>/dev/null || fail "the game ended before its first save"
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "no save after 60 s"
        sleep 0.1
    done
}

# The exit code of the game started by start_game, once it has ended.
end_game() {
    wait "$game"
    code=$?
    game=""
    return $code
}

# Exactly one line on standard error, matching the pattern.
one_line() {
    lines=$(wc -l <"$1")
    [ "$lines" -eq 1 ] || fail "$1 has $lines lines, expected one"
    grep -q -- "$2" "$1" || fail "$1 does not say '$2'"
}

# Quits the game with the signal, its save files gone first: only a save written at the quit can bring the
# file back. The game must exit with 0 and have written it.
quit_and_save() {
    rm -f "$save" "$save.bak"
    kill -"$1" "$game"
    end_game
    code=$?
    [ "$code" -eq 0 ] || fail "the game exited with $code after SIG$1${2-}"
    [ -s "$save" ] || fail "no save was written at the quit"
}

case "$what" in
signal)
    start_game
    quit_and_save "$3"
    frames=$(sed -n 's/^forge: \([0-9]*\) frames.*/\1/p' "$work/game.out")
    [ -n "$frames" ] && [ "$frames" -lt 5000000 ] || fail "the run did not stop at the signal (frames: '$frames')"
    [ -s "$work/game.err" ] && fail "the quit wrote to standard error"
    ;;
hangups)
    # The shell of a closing terminal hangs up its jobs, and the system hangs up the terminal's foreground
    # jobs as that shell goes: a second hangup while the quit of the first is under way. Two that wait for
    # the game together are taken as one, so the second goes once the first is taken.
    start_game
    rm -f "$save" "$save.bak"
    kill -HUP "$game"
    while grep -q '^ShdPnd:.*[13579bdf]$' "/proc/$game/status" 2>/dev/null; do :; done
    grep -q '^State:[[:space:]]*Z' "/proc/$game/status" 2>/dev/null || kill -HUP "$game" 2>/dev/null
    end_game
    code=$?
    [ "$code" -eq 0 ] || fail "the game exited with $code after two hangups"
    [ -s "$save" ] || fail "no save was written at the quit"
    ;;
closedpipe)
    # Once nobody reads its output, a write there must not kill the game before its exit save.
    start_game pipe
    exec 8<&-
    quit_and_save TERM ", its output a closed pipe"
    ;;
second)
    start_game
    "$forge" --headless --seconds 1 --data-dir "$data" >"$work/second.out" 2>"$work/second.err"
    code=$?
    [ "$code" -ne 0 ] || fail "a second game on the same folder exited with 0"
    one_line "$work/second.err" "in use by another forge"
    kill -TERM "$game"
    end_game || fail "the first game did not end cleanly"

    # With the lock held by another process, the refused game leaves every file as it was.
    # The lock is taken on this shell's own open file of the lock, as another game would hold it.
    exec 9>>"$data/forge.lock"
    flock -n 9 || fail "the first game left its data folder locked"
    before=$(ls -lR --time-style=full-iso "$data")
    "$forge" --headless --seconds 1 --data-dir "$data" >"$work/held.out" 2>"$work/held.err"
    code=$?
    [ "$code" -ne 0 ] || fail "a game on a locked folder exited with 0"
    one_line "$work/held.err" "in use by another forge"
    [ "$(ls -lR --time-style=full-iso "$data")" = "$before" ] || fail "the refused game changed the data folder"
    ;;
nohome)
    mkdir "$work/cwd"
    (cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME "$forge" --headless --seconds 1 >"$work/nohome.out" 2>"$work/nohome.err")
    code=$?
    [ "$code" -ne 0 ] || fail "a game with no data folder exited with 0"
    one_line "$work/nohome.err" "give it with --data-dir"
    [ -z "$(ls -A "$work/cwd")" ] || fail "files were made in the working folder: $(ls -A "$work/cwd")"
    ;;
closedstderr)
    # Two runs make a save and its backup; the main file damaged, the next run warns that it loaded the backup.
    for run in 1 2; do
        "$forge" --headless --seconds 3 --data-dir "$data" >"$work/run.out" 2>"$work/run.err" ||
            fail "clean run $run failed"
    done
    echo damaged >"$save"
    # Closed, standard error's number goes to the next file the game opens: the warning must not go there.
    "$forge" --headless --seconds 3 --data-dir "$data" >"$work/closed.out" 2>&-
    code=$?
    [ "$code" -eq 0 ] || fail "the game exited with $code with its standard error closed"
    for f in "$data/forge.lock" "$data/analytics.jsonl" "$save"; do
        ! grep -q "forge: warning" "$f" || fail "the warning went into $f"
    done
    "$forge" --headless --seconds 3 --data-dir "$data" >"$work/after.out" 2>"$work/after.err"
    code=$?
    [ "$code" -eq 0 ] && [ ! -s "$work/after.err" ] || fail "the run after it exited with $code"
    ;;
nohup)
    # As nohup starts it: the hangup ignored, which the game inherits.
    hangup=ignore start_game
    kill -HUP "$game"
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "a hangup ended a game started with hangups ignored"
    quit_and_save TERM
    ;;
helpfull)
    "$forge" --help >/dev/full 2>"$work/help.err"
    code=$?
    [ "$code" -ne 0 ] || fail "--help onto a full device exited with 0"
    one_line "$work/help.err" "cannot write the usage to standard output: No space left on device"
    ;;
*)
    fail "unknown case $what"
    ;;
esac
echo "ok: $what ${3:-}"
