#!/usr/bin/env python3
"""How fast each car model finishes a Winter race, headless on autopilot.

The dearer cars in the garage must be the faster ones. For each model this runs
one race a seed with that model as my car and prints my car's median race time
(seconds of game time, three laps); a race my car did not finish counts as
missing. The models are the game's own: it goes on to the next model index
until the game races another model than the one asked for (past the
catalogue's last row the game races the Buggy).

    bench/car_pace.py [build/brisklane] [seeds]      (default 10 seeds)
"""
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile

exe = sys.argv[1] if len(sys.argv) > 1 else "build/brisklane"
seeds = range(1, (int(sys.argv[2]) if len(sys.argv) > 2 else 10) + 1)


def race(model, seed):
    """My car's report entry and the race's cars, with `model` stored as my car."""
    with tempfile.TemporaryDirectory() as d:
        # The store as the game keeps it: one table of typed values (kind 0: int).
        db = sqlite3.connect(os.path.join(d, "prefs.db"))
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                   " value NOT NULL)")
        db.execute("INSERT INTO prefs VALUES('selected_car', 0, ?)", (model,))
        db.commit()
        db.close()
        report = os.path.join(d, "report.json")
        subprocess.run([exe, "--headless", "--scene", "7", "--autopilot", "--seconds", "400",
                        "--seed", str(seed), "--data-dir", d, "--until-scene", "11",
                        "--report", report],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(report) as f:
            run = json.load(f)
    me = next((c for c in run.get("cars", []) if c.get("name", "").startswith("MyCar_")), {})
    return me, run.get("race", {}).get("cars", [])


model = 0
while True:
    times, missing, name = [], 0, None
    for seed in seeds:
        me, cars = race(model, seed)
        if me.get("model") != model:
            sys.exit(0)  # past the last model of the catalogue
        name = me["name"][len("MyCar_"):]
        mine = [c for c in cars if c.get("tag") == "MyCarTag"]
        if mine and len(mine[0]["lapTimes"]) == 3:
            times.append(mine[0]["lapTimes"][-1])
        else:
            missing += 1
    median = statistics.median(times) if times else float("nan")
    print(f"{model} {name:8s} median {median:7.2f} s  best {min(times, default=float('nan')):7.2f}"
          f"  unfinished {missing}/{len(seeds)}")
    model += 1
