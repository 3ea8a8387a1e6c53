#!/usr/bin/env python3
"""Races forge programs side by side on the headless autoplay run from a new game.

Each run is `forge --headless --autoplay --seconds S --seed N` in a data folder of its own, in UTC on a
fixed clock (2026-12-30 12:00 UTC, as the benchmarks' saved games), so that every run of one program plays
the same game. The runs alternate between the programs, round after round, so that a busy machine weighs on
each alike; pin them to one core with taskset for steadier figures (a build too old for --clock-offset plays
on the machine's clock, the same game unless a run crosses midnight UTC). For each program it prints the mean and
the least wall time of a run, the game seconds per wall second and the ratio to the first program, with the
items forged and sold of its report (the same in every round, or the script says so):

  taskset -c 3 bench/race.py [-n 3] [--seconds 1800] [--seed 1] [--same] forge [forge ...]

To hold the game against an older one, build that one in a clone of its own (`git clone`, `git checkout`,
`cmake --preset release`, `cmake --build --preset release --target forge`) and give its forge first.
With --same the script fails unless every program wrote the same report: builds of one source with other
flags (the release build and scripts/build-pgo.sh's) must play the same game to the bit.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The moment the benchmarks' saved games were played from (bench/start-time.py, make-fixtures.sh).
CLOCK_START_UTC = 1798632000


def takes_clock_offset(forge):
    """Whether the program takes --clock-offset (older builds had none and play on the machine's clock)."""
    try:
        done = subprocess.run([forge, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as e:
        sys.exit(f"race: cannot run {forge}: {e.strerror}")
    return b"--clock-offset" in done.stdout


def run_once(forge, work, seconds, seed, fixed_clock):
    data = tempfile.mkdtemp(prefix="data-", dir=work)
    report = os.path.join(work, "report.json")
    if os.path.exists(report):
        os.remove(report)
    env = dict(os.environ, TZ="UTC")
    command = [forge, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
               "--data-dir", data, "--report", report]
    if fixed_clock:
        command += ["--clock-offset", str(CLOCK_START_UTC - int(time.time()))]
    began = time.monotonic_ns()
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ended = time.monotonic_ns()
    shutil.rmtree(data, ignore_errors=True)
    if done.returncode != 0:
        sys.exit(f"race: {forge} failed ({done.returncode}): {done.stderr.decode(errors='replace').strip()}")
    try:
        with open(report, "rb") as f:
            text = f.read()
        figures = json.loads(text)
    except (OSError, ValueError) as e:
        sys.exit(f"race: {forge} wrote no report that reads ({e})")
    # The clock offset is taken at the launch: a launch in another second moves nothing the report shows.
    return (ended - began) / 1e9, text, figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", "--rounds", type=int, default=3, help="runs of each program (default 3)")
    parser.add_argument("--seconds", type=float, default=1800.0, help="game seconds of each run (default 1800)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the runs (default 1)")
    parser.add_argument("--same", action="store_true", help="fail unless every program plays the same game")
    parser.add_argument("forge", nargs="+", help="programs to race; the first is the one the others are held to")
    args = parser.parse_args()
    if args.rounds < 1 or not args.seconds > 0:
        sys.exit("race: --rounds and --seconds must be above 0")
    fixed = {p: takes_clock_offset(p) for p in args.forge}
    walls = {p: [] for p in args.forge}
    reports = {}
    with tempfile.TemporaryDirectory(prefix="forge-race-") as work:
        for _ in range(args.rounds):
            for p in args.forge:
                wall, text, figures = run_once(p, work, args.seconds, args.seed, fixed[p])
                walls[p].append(wall)
                if p not in reports:
                    reports[p] = (text, figures)
                elif reports[p][0] != text:
                    sys.exit(f"race: {p} played another game in a later round: its report changed")

    first = sum(walls[args.forge[0]]) / args.rounds
    for p in args.forge:
        mean = sum(walls[p]) / args.rounds
        figures = reports[p][1]
        played = figures.get("gameSeconds", args.seconds)
        clock = "" if fixed[p] else " (no --clock-offset: on the machine's clock)"
        print(f"{p}{clock}\n  run: mean {mean:7.3f} s  least {min(walls[p]):7.3f} s  ({args.rounds} rounds)"
              f"  {played / mean:7.1f} game s/s  {first / mean:5.2f} times the first"
              f"\n  items forged {figures.get('itemsForged', '-')}, sold {figures.get('itemsSold', '-')}")
    if args.same and len({text for text, _ in reports.values()}) > 1:
        sys.exit("race: the programs played different games (their reports differ)")


if __name__ == "__main__":
    main()
