#!/usr/bin/env python3
"""Measures the NORMAL difficulty curve on the shipped tables and writes it where the bounds test reads it.

Plays whole careers (`lanehold-sim progression`) for every strategy and seed, side by side as separate
processes, and writes tests/battle/NormalCurve.json: the summary line of each career and a fingerprint of
resources/JsonData. ProgressionTest checks the curve's bounds on these careers, replays a sample of them
to show they are what the code and the tables give, and fails when the tables changed since they were
measured. Run it after every change to resources/JsonData (a Release build keeps it to a few seconds):

    scripts/measure_curve.py [--sim build/release/app/lanehold-sim] [--jobs 6] [--seeds 1,2,3]
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
STRATEGIES = ("cheapest", "newest", "keep")


def tables_fingerprint(folder):
    """FNV-1a (64 bit) over every table file of the folder in name order: name, a zero byte, the bytes
    of the file, a zero byte. ProgressionTest computes the same."""
    value = 0xCBF29CE484222325
    for path in sorted(pathlib.Path(folder).glob("*.json"), key=lambda p: p.name.encode()):
        for chunk in (path.name.encode(), b"\0", path.read_bytes(), b"\0"):
            for byte in chunk:
                value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def career(sim, strategy, seed, folder):
    out = os.path.join(folder, f"{strategy}-{seed}.jsonl")
    subprocess.run([sim, "progression", "--strategy", strategy, "--seed", str(seed), "--out", out],
                   check=True)
    with open(out, encoding="utf-8") as lines:
        summary = json.loads(lines.read().splitlines()[-1])
    if not summary.get("summary"):
        raise SystemExit(f"{out}: the last line is not a career summary")
    return {"strategy": strategy, "seed": seed, "summary": summary}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=str(ROOT / "build/release/app/lanehold-sim"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--out", default=str(ROOT / "tests/battle/NormalCurve.json"))
    args = parser.parse_args()
    if not os.access(args.sim, os.X_OK):
        raise SystemExit(f"{args.sim}: no lanehold-sim there (build it, or give --sim)")
    seeds = [int(s) for s in args.seeds.split(",")]
    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(career, args.sim, s, n, folder) for s in STRATEGIES for n in seeds]
        careers = [job.result() for job in jobs]
    curve = {"tables": tables_fingerprint(ROOT / "resources/JsonData"), "careers": careers}
    with open(args.out, "w", encoding="utf-8") as file:
        file.write("{\"tables\": " + json.dumps(curve["tables"]) + ",\n \"careers\": [\n")
        file.write(",\n".join("  " + json.dumps(c) for c in careers))
        file.write("\n ]}\n")
    for c in careers:
        s = c["summary"]
        print(f"{c['strategy']:>8} seed {c['seed']}: NORMAL 5-12 after {s['battlesToNormalEnd']} battles, "
              f"{round(100 * s['replayShare'])} % replays, dead end {s['deadEnd']}")
    print(f"wrote {args.out}")


if __name__ == "__main__":
    sys.exit(main())
