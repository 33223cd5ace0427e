#!/usr/bin/env python3
"""Resident memory of the game's main cases: a headless race, a window race on
each ground, the main menu and the garage.

Each case runs the game once (bench/resident_memory.py): the table prints the
steady resident set (VmRSS, the median of the second half of the samples taken
every 0.1 s) and the peak (VmHWM, from the kernel's rusage of the finished
child). With --parts it also prints the largest mappings three quarters into
the run (smaps), to see what holds the memory: the heap, Mesa's llvmpipe,
libLLVM, SDL, OpenAL...

    bench/memory_table.py [--build DIR] [--seconds S] [--parts] [--only NAME...]
Environment: BL_BENCH_DISPLAY (default :96; a private 1280x720 Xvfb is started
there), LP_NUM_THREADS (default 2), BL_BENCH_CPUS (taskset list to pin).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

from resident_memory import measure

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cases(seconds):
    """name, scene, seconds, window?, extra flags."""
    rows = [("headless race", "7", "120", False, ["--autopilot", "--seed", "3"])]
    for scene, ground in ((7, "winter"), (8, "autumn"), (9, "spring"), (10, "summer")):
        if os.path.exists(os.path.join(HERE, "data", f"{ground}.json")):
            rows.append((f"{ground} race", str(scene), str(seconds), True, ["--autopilot", "--seed", "1"]))
    rows.append(("main menu", "0", "8", True, []))
    rows.append(("garage", "5", "8", True, []))
    return rows


def largest_mappings(pid, count=8):
    """The `count` largest resident mappings of pid, by file (anonymous ones as [anon])."""
    sizes = {}
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
                if head:
                    name = os.path.basename(head.group(1).strip()) or "[anon]"
                elif line.startswith("Rss:") and name is not None:
                    sizes[name] = sizes.get(name, 0) + int(line.split()[1])
    except OSError:
        return ""
    top = sorted(sizes.items(), key=lambda kv: -kv[1])[:count]
    return " ".join(f"{n}={kb / 1024:.1f}" for n, kb in top)


def run(cmd, env, parts):
    """Runs cmd; returns (steady VmRSS MB, peak MB, mappings three quarters into the run)."""
    mappings = []
    rss, peak = measure(cmd, env, (lambda pid: mappings.append(largest_mappings(pid))) if parts else None)
    return rss, peak, mappings[len(mappings) * 3 // 4] if mappings else ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("BL_BUILD", os.path.join(HERE, "build")))
    parser.add_argument("--seconds", default="20", help="game seconds of each window race")
    parser.add_argument("--parts", action="store_true", help="also print the largest mappings")
    parser.add_argument("--only", nargs="*", help="run only the cases whose name holds one of these")
    args = parser.parse_args()
    game = os.path.join(args.build, "brisklane")
    if not os.access(game, os.X_OK):
        sys.exit(f"no {game}: build first")

    display = os.environ.get("BL_BENCH_DISPLAY", ":96")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    pin = ["taskset", "-c", os.environ["BL_BENCH_CPUS"]] if os.environ.get("BL_BENCH_CPUS") else []
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"),
               LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
    print(f"{'case':<14} {'VmRSS MB':>9} {'VmHWM MB':>9}" + ("  largest mappings (MB)" if args.parts else ""))
    try:
        for name, scene, secs, window, flags in cases(args.seconds):
            if args.only and not any(o in name for o in args.only):
                continue
            with tempfile.TemporaryDirectory() as work:
                cmd = pin + [game, "--scene", scene, "--seconds", secs, "--data-dir", work] + flags
                cmd += ["--windowed", "1280x720"] if window else ["--headless"]
                rss, peak, mappings = run(cmd, env, args.parts)
            print(f"{name:<14} {rss:9.1f} {peak:9.1f}" + (f"  {mappings}" if args.parts else ""), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
