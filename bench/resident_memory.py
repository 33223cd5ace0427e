"""Resident memory of a whole run, for the benches (imported, not run).

measure() runs a command to its end, reading /proc/PID/status every 0.1 s:
the median VmRSS of the second half of the samples (the steady state of the
scene; the last sample may fall in the tear-down) and the peak (VmHWM, from
the finished child's rusage, so no short peak is missed).
"""
import os
import re
import subprocess
import time


def measure(cmd, env, on_sample=None):
    """Runs cmd; returns (steady VmRSS MB, peak MB). on_sample(pid) runs at each sample."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    while True:
        # wait4 rather than poll(): the child's rusage carries its peak.
        pid, _, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid == proc.pid:
            break
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                rss = re.search(r"VmRSS:\s+(\d+)", f.read())
            if rss:
                samples.append(int(rss.group(1)) / 1024.0)
                if on_sample:
                    on_sample(proc.pid)
        except OSError:
            pass
        time.sleep(0.1)
    proc.returncode = 0
    steady = sorted(samples[len(samples) // 2:])
    return (steady[len(steady) // 2] if steady else 0.0), usage.ru_maxrss / 1024.0
