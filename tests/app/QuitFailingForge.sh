#!/bin/sh
# A forge whose quit fails: it saves once, as the game does at its start, and exits 1 at SIGTERM. The process
# script run on it must name that failure, not stop on a slip of its own.
while [ $# -gt 0 ]; do
    [ "$1" = --data-dir ] && data=$2
    shift
done
[ -n "${data:-}" ] || exit 2
mkdir -p "$data/Save" && echo save >"$data/Save/SaveFile1.data" || exit 2
trap 'exit 1' TERM
while :; do sleep 0.1; done
