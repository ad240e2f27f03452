#!/usr/bin/env python3
"""The soak: hours of simulated play in the house, under the sanitizers, with memory watched.

Runs JOBS copies of `ashgrove --headless --soak` side by side (each its own seed and fresh
preference store), HOURS game hours in all, shared between them. Each copy plays round after
round: the bot plays a game, then a restless round of random keys, mouse, pauses and scene
changes, each starting with settings changed in the menu. Prints, per copy and in all: the exit
status, every sanitizer report, the rounds played, escapes and deaths, and resident memory in
the first and last game hour (median and floor). Exits 1 on any fault, logged error or when the
floor grows.

    scripts/sanitize.sh --fuzz-runs 0                 # builds build-asan (and runs the tests)
    scripts/soak.py --hours 10 --jobs 4               # ten game hours, four copies of 2.5 h
    scripts/soak.py --binary build/app/ashgrove --hours 1   # a plain build, quicker
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
FAULT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: \w+Sanitizer")
# Memory is judged by its floor (the least resident memory in an hour: what stays between rounds),
# since the samples in between swing with whatever scene and settings are live. The last hour's
# floor may be at most 10 % over the first's (after five minutes' warm-up); the first hours also
# fill the run's 10,000 kept log lines.
GROWTH_LIMIT = 1.10


def run_one(binary, seed, frames, keep):
    with tempfile.TemporaryDirectory(prefix="ashgrove-soak-") as data:
        report = os.path.join(data, "soak.json")
        env = {**os.environ, "ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy",
               # A small quarantine, else ASan's pool of freed blocks is what the memory figures show.
               "ASAN_OPTIONS": "quarantine_size_mb=16:detect_leaks=1:abort_on_error=0",
               "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
               "LSAN_OPTIONS": f"suppressions={ROOT / 'scripts' / 'lsan.supp'}:print_suppressions=0"}
        cmd = [str(binary), "--headless", "--soak", "--frames", str(frames), "--seed", str(seed),
               "--data-dir", data, "--report", report, "--timings"]
        started = time.monotonic()
        proc = subprocess.run(cmd, capture_output=True, text=True, errors="replace", env=env)
        out = {"seed": seed, "exit": proc.returncode, "wall": time.monotonic() - started,
               "faults": [l for l in proc.stderr.splitlines() if FAULT.search(l)][:20]}
        try:
            rep = json.loads(pathlib.Path(report).read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            out["faults"].append(f"no report: {e}")
            out["stderrTail"] = proc.stderr[-2000:]
            return out
        soak = rep.get("soak", {})
        out["gameSeconds"] = rep.get("time", 0)
        out["rounds"] = soak.get("rounds", [])
        out["memory"] = rep.get("timings", {}).get("residentKiB", [])
        out["errors"] = [e["text"] for e in rep.get("log", []) if e.get("level") == "error"][:10]
        if keep:
            pathlib.Path(keep, f"soak-{seed}.json").write_text(json.dumps(rep.get("soak", {})), encoding="utf-8")
        return out


def window(memory, start, end):
    return [kib for minute, kib in memory if start <= minute < end]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=str(ROOT / "build-asan" / "app" / "ashgrove"))
    ap.add_argument("--hours", type=float, default=10, help="game hours in all")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--keep", help="folder to keep each copy's soak section in")
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"soak: no game at {args.binary} (scripts/sanitize.sh builds it)")
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    frames = int(args.hours / args.jobs * 3600 * 60)
    seeds = range(args.first_seed, args.first_seed + args.jobs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda s: run_one(args.binary, s, frames, args.keep), seeds))

    bad = False
    game = wall = 0.0
    for r in results:
        mem = r.get("memory", [])
        last = mem[-1][0] if mem else 0
        first_hour = window(mem, 5, 65)
        last_hour = window(mem, max(5, last - 60), last + 1)
        rounds = r.get("rounds", [])
        escaped = sum(1 for x in rounds if x.get("escaped"))
        deaths = sum(len(x.get("deaths", [])) for x in rounds)
        line = (f"seed {r['seed']}: exit {r['exit']}, {r.get('gameSeconds', 0) / 3600:.2f} game h in "
                f"{r['wall'] / 60:.1f} min, {len(rounds)} rounds ({escaped} escaped, {deaths} deaths)")
        if first_hour and last_hour:
            a, b = statistics.median(first_hour), statistics.median(last_hour)
            fa, fb = min(first_hour), min(last_hour)
            line += (f", resident median {a / 1024:.0f} -> {b / 1024:.0f} MB, floor {fa / 1024:.0f} -> "
                     f"{fb / 1024:.0f} MB (max {max(k for _, k in mem) / 1024:.0f})")
            if fb > fa * GROWTH_LIMIT:
                line += "  MEMORY GROWS"
                bad = True
        print(line)
        for f in r["faults"]:
            print("    fault:", f)
        for e in r.get("errors", []):
            print("    error logged:", e)
        if r["exit"] != 0 or r["faults"] or r.get("errors"):
            bad = True
            if r.get("stderrTail"):
                print("    stderr:", r["stderrTail"])
        game += r.get("gameSeconds", 0)
        wall += r["wall"]
    print(f"in all: {game / 3600:.2f} game hours, {sum(len(r.get('rounds', [])) for r in results)} rounds, "
          f"{game / max(wall, 1e-9):.0f}x real time per copy; {'FAULTS' if bad else 'no faults, memory flat'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
