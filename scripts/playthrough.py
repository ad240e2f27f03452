#!/usr/bin/env python3
"""Whole-game check: the player bot plays the real game for many seeds and settings.

Each run starts at the menu with a fresh preference store holding the run's settings, plays
headless with --autoplay until the bot escapes, gives up or the frame limit is reached, and
reports its summary. Prints the escape rate per setting, the causes of death and every run in
which the bot got stuck or ran out of time.

    scripts/playthrough.py                       # 50 seeds of every setting
    scripts/playthrough.py --seeds 200 --config calm
    scripts/playthrough.py --require-escape      # exit 1 unless every run escaped
"""
import argparse
import collections
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

ENEMIES_OFF = {"Mom": 0, "Baby": 0, "Thael": 0, "Vorna": 0}
CONFIGS = {
    "calm": dict(ENEMIES_OFF),
    "calm-locks": {**ENEMIES_OFF, "ExtraLocks": 1},
    "default": {"Diff": 2},
    **{f"all-{name}": {"Mom": 1, "Baby": 1, "Thael": 1, "Vorna": 1, "ExtraLocks": 1, "Diff": d}
       for d, name in ((1, "easy"), (2, "normal"), (3, "hard"), (4, "extreme"))},
}


def run_one(binary, config, seed, frames, deaths):
    with tempfile.TemporaryDirectory(prefix="ashgrove-bot-") as data:
        with open(os.path.join(data, "prefs.json"), "w", encoding="utf-8") as f:
            json.dump(CONFIGS[config], f)
        report = os.path.join(data, "report.json")
        cmd = [str(binary), "--headless", "--autoplay", "--frames", str(frames), "--seed", str(seed),
               "--data-dir", data, "--report", report, "--autoplay-deaths", str(deaths)]
        started = time.monotonic()
        proc = subprocess.run(cmd, capture_output=True, text=True,
                              env={**os.environ, "ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy"})
        result = {"config": config, "seed": seed, "exit": proc.returncode, "wall": time.monotonic() - started}
        try:
            with open(report, encoding="utf-8") as f:
                rep = json.load(f)
            result.update(rep.get("autoplay", {}))
            result["frames"] = rep.get("frame")
            result["gameSeconds"] = rep.get("time")
            result["errors"] = [e["text"] for e in rep.get("log", []) if e.get("level") == "error"][:5]
        except (OSError, ValueError) as e:
            result["failure"] = f"no report ({e}); stderr: {proc.stderr[-400:]}"
        return result


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=str(ROOT / "build" / "app" / "ashgrove"))
    ap.add_argument("--seeds", type=int, default=50)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--config", action="append", choices=sorted(CONFIGS), help="settings to play (default: all)")
    ap.add_argument("--minutes", type=float, default=20, help="game minutes a run may last")
    ap.add_argument("--deaths", type=int, default=3, help="deaths after which the bot gives up")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    ap.add_argument("--require-escape", action="store_true", help="exit 1 unless every run escaped")
    ap.add_argument("--json", help="write every run's result to this file")
    args = ap.parse_args()

    if not os.access(args.binary, os.X_OK):
        sys.exit(f"playthrough: no game at {args.binary} (build it first)")
    configs = args.config or list(CONFIGS)
    frames = int(args.minutes * 60 * 60)
    jobs = [(c, s) for c in configs for s in range(args.first_seed, args.first_seed + args.seeds)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_one, args.binary, c, s, frames, args.deaths) for c, s in jobs]
        for fut in concurrent.futures.as_completed(futures):
            results.append(fut.result())
    results.sort(key=lambda r: (r["config"], r["seed"]))
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps(results, indent=1), encoding="utf-8")

    all_escaped = True
    for c in configs:
        rs = [r for r in results if r["config"] == c]
        esc = [r for r in rs if r.get("escaped")]
        causes = collections.Counter(d["cause"] for r in rs for d in r.get("deaths", []))
        doing = collections.Counter(d.get("doing", "?") for r in rs for d in r.get("deaths", []))
        times = sorted(r["escapeSeconds"] for r in esc)
        median = f"{times[len(times) // 2] / 60:.1f} min" if times else "-"
        print(f"{c:14} escaped {len(esc):4}/{len(rs):<4} ({100 * len(esc) / max(1, len(rs)):5.1f} %)  "
              f"median escape {median}  deaths: {dict(causes) or 'none'}")
        if doing:
            print(f"{'':14} the bot was about: {dict(doing.most_common())}")
        for r in rs:
            if r.get("escaped"):
                continue
            all_escaped = False
            why = r.get("failure") or (
                f"{len(r.get('deaths', []))} deaths" if len(r.get("deaths", [])) >= args.deaths else "out of time")
            print(f"    seed {r['seed']}: {why}; books {r.get('books', 0)}, keys {r.get('keys', 0)}, "
                  f"stuck {r.get('stuckSpots', 0)}x, last scene {r.get('lastScene')}, "
                  f"walked {r.get('distance', 0):.0f} m" + (f"; errors: {r['errors']}" if r.get("errors") else ""))
    # Where the bot had to work free, over every run: a spot that comes back is the house's fault.
    spots = collections.Counter((c, round(p[0]), round(p[2])) for r in results for c in [r["config"]]
                                for p in r.get("stuckAt", []))
    if spots:
        print("stuck spots (setting, x, z: times):",
              ", ".join(f"{c} ({x}, {z}): {n}" for (c, x, z), n in spots.most_common(10)))
    game = sum(r.get("gameSeconds") or 0 for r in results)
    wall = sum(r["wall"] for r in results)
    if wall > 0:
        print(f"speed: {game / wall:.0f}x real time ({game / 60:.0f} game minutes in {wall:.0f} s of runs)")
    passed = sum(1 for r in results if r.get("escaped"))
    print(f"{passed} passed, {len(results) - passed} failed")
    return 1 if args.require_escape and not all_escaped else 0


if __name__ == "__main__":
    sys.exit(main())
