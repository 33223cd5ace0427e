#!/usr/bin/env python3
"""Memory and report size of long monkey runs: they must stay flat.

For each length (seconds of monkey time) this runs `--monkey` once without a
report and prints its peak resident memory, then once with `--report` and
prints the peak, the report's size and its largest sections, and the log files
left in the data folder. A run of N seconds repeats the first part of a longer
one on the same seed, so the figures read as the memory at N seconds.

    bench/monkey_memory.py [build/brisklane] [seed] [lengths...]
                           (default seed 1, lengths 10 60 600 3600)
"""
import json
import os
import resource
import subprocess
import sys
import tempfile


def peak_of(cmd):
    """Runs `cmd`; returns its peak RSS in MB (each run in a child of its own)."""
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read)
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        os.write(write, str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss).encode())
        os._exit(0)
    os.close(write)
    kb = int(os.read(read, 64) or b"0")
    os.waitpid(pid, 0)
    return kb / 1024.0


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/brisklane"
    seed = sys.argv[2] if len(sys.argv) > 2 else "1"
    lengths = sys.argv[3:] or ["10", "60", "600", "3600"]
    os.environ.setdefault("ALSOFT_DRIVERS", "null")
    print("monkey s | peak RSS MB | with report: peak MB, report MB, largest sections | log files KB")
    for length in lengths:
        with tempfile.TemporaryDirectory() as work:
            base = [exe, "--monkey", length, "--seed", seed]
            bare = peak_of(base + ["--data-dir", os.path.join(work, "bare")])
            data = os.path.join(work, "with")
            report = os.path.join(work, "r.json")
            reported = peak_of(base + ["--data-dir", data, "--report", report])
            with open(report) as f:
                r = json.load(f)
            sizes = sorted(((len(json.dumps(v)), k) for k, v in r.items()), reverse=True)[:3]
            logs = {n: os.path.getsize(os.path.join(data, n)) // 1024
                    for n in sorted(os.listdir(data)) if n.startswith("brisklane.log")}
            print(f"{length:>8} | {bare:11.1f} | {reported:.1f}, {os.path.getsize(report) / 1e6:.2f}, "
                  + ", ".join(f"{k} {n / 1e6:.2f}" for n, k in sizes) + f" | {logs}")


if __name__ == "__main__":
    main()
