#!/usr/bin/env python3
"""Times the headless start of a saved game: from the launch of forge until its start-up has ended.

Each run gets a fresh copy of the saved game (bench/fixtures/game-30m by default) and runs
`forge --headless --data-dir <copy> --seconds 3` with FORGE_START_CLOCK=1, which has forge say on standard
error when its start-up ended, on the monotonic clock that this script also reads just before the launch.
The game's clock stands, in UTC, a minute and a half after the saved game's run ended, as in the benchmarks.
The whole process (with its exit save) is timed too. With several programs the runs alternate between them,
so that a busy machine weighs on each alike; pin them with taskset for steadier figures:

  taskset -c 3 bench/start-time.py [-n 30] [--fixture DIR [--played S]] [forge ...]
                                                            (default: build/release/app/forge)

A program that does not print the line (an older build) gets the whole-process figure only.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINE = re.compile(rb"forge: start-up ended at (\d+)\.(\d+) monotonic")
# As the benchmarks (HeadlessAutoplayBench.cpp) do, a saved game is loaded in UTC a minute and a half after
# its run ended (half a minute from a step of the earnings of time away, which count whole minutes); the runs
# of make-fixtures.sh start at this moment, 2026-12-30 12:00 UTC.
CLOCK_START_UTC = 1798632000
LOADED_AFTER = 90


def played_seconds(fixture):
    """The game seconds the fixture's run played, from the report beside it (None when it has none)."""
    try:
        with open(fixture.rstrip("/") + ".report.json") as f:
            return round(json.load(f)["gameSeconds"])
    except (OSError, ValueError, KeyError, TypeError):
        return None


def run_once(forge, fixture, played, work, seconds):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(fixture, data)
    env = dict(os.environ, FORGE_START_CLOCK="1", TZ="UTC")
    offset = CLOCK_START_UTC + played + LOADED_AFTER - int(time.time())
    launched = time.monotonic_ns()
    done = subprocess.run([forge, "--headless", "--data-dir", data, "--seconds", str(seconds),
                           "--clock-offset", str(offset)],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ended = time.monotonic_ns()
    if done.returncode != 0:
        sys.exit(f"start-time: {forge} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    m = LINE.search(done.stderr)
    start = (int(m.group(1)) * 10**9 + int(m.group(2)) - launched) / 1e6 if m else None
    return start, (ended - launched) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", "--runs", type=int, default=30, help="runs of each program (default 30)")
    parser.add_argument("--fixture", default=os.path.join(TOP, "bench", "fixtures", "game-30m"),
                        help="the data folder copied for each run")
    parser.add_argument("--played", type=int,
                        help="game seconds the fixture's run played (default: its <fixture>.report.json says)")
    parser.add_argument("--seconds", type=float, default=3.0, help="game seconds of each run (default 3)")
    parser.add_argument("forge", nargs="*", help="programs to time (default build/release/app/forge)")
    args = parser.parse_args()
    played = args.played if args.played is not None else played_seconds(args.fixture)
    if played is None:
        sys.exit(f"start-time: no {args.fixture}.report.json tells the game seconds the fixture played: "
                 "give --played")
    programs = args.forge or [os.path.join(TOP, "build", "release", "app", "forge")]
    starts = {p: [] for p in programs}
    wholes = {p: [] for p in programs}
    with tempfile.TemporaryDirectory(prefix="forge-start-") as work:
        for p in programs:  # one untimed run each, so that every program starts from a warm page cache
            run_once(p, args.fixture, played, work, args.seconds)
        for _ in range(args.runs):
            for p in programs:
                start, whole = run_once(p, args.fixture, played, work, args.seconds)
                if start is not None:
                    starts[p].append(start)
                wholes[p].append(whole)

    def figures(values):
        return f"median {statistics.median(values):6.2f} ms  min {min(values):6.2f} ms" if values else "-"

    for p in programs:
        print(f"{p}\n  start-up: {figures(starts[p])}\n  process:  {figures(wholes[p])}  ({args.runs} runs)")


if __name__ == "__main__":
    main()
