#!/usr/bin/env python3
"""Races every ground headless on many seeds and tells how they went: whether
all four cars finish, race times, my place, enemy laps against mine, stuck
recoveries and the wall time and memory of each run. By hand, not in CI:

    bench/ground_races.py [--seeds 1-40] [--grounds 7,8,9,10] [--car N] [--jobs 4] [--recoveries]

--car picks my car (the stored "selected_car") for every race. --recoveries
lists, for each race with one, every stuck or lost-car recovery: when and of
which car; and the seeds on which no car of any ground needed one.
"""
import argparse, json, os, re, shutil, sqlite3, subprocess, sys, tempfile, time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
EXE = os.path.join(HERE, '..', 'build', 'brisklane')
NAMES = {7: 'Winter', 8: 'Autumn', 9: 'Spring', 10: 'Summer'}


def seed_list(text):
    out = []
    for part in text.split(','):
        a, _, b = part.partition('-')
        out += range(int(a), int(b or a) + 1)
    return out


def store_car(data_dir, car):
    # The game makes the store on first start; a run that stops at once makes it.
    subprocess.run([EXE, '--headless', '--seconds', '0.1', '--data-dir', data_dir],
                   capture_output=True, check=False)
    db = sqlite3.connect(os.path.join(data_dir, 'prefs.db'))
    db.execute("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES ('selected_car', 0, ?)", (car,))
    db.commit()
    db.close()


def race(scene, seed, car):
    d = tempfile.mkdtemp(prefix='bl_races_')
    try:
        if car is not None:
            store_car(d, car)
        report = os.path.join(d, 'r.json')
        t0 = time.time()
        p = subprocess.run([EXE, '--headless', '--scene', str(scene), '--autopilot', '--until-scene', '11',
                            '--seconds', '400', '--seed', str(seed), '--verbose', '--data-dir', d,
                            '--report', report], capture_output=True, text=True)
        wall = time.time() - t0
        r = json.load(open(report))
        log = p.stderr
        recoveries = [(float(t), 'lost' if kind.startswith('out') else 'stuck', car) for t, kind, car in
                      re.findall(r"\[\s*([\d.]+)\] \w+\s+(stuck recovery|out of the world): '(\w+)'", log)]
        stuck = sum(1 for r in recoveries if r[1] == 'stuck')
        lost = sum(1 for r in recoveries if r[1] == 'lost')
        rc = r['race']
        cars = rc.get('cars', [])
        mine = next((c for c in cars if c['tag'] == 'MyCarTag'), None)
        def laps(c):
            t = [0.0] + c['lapTimes']
            return [b - a for a, b in zip(t, t[1:])][1:]  # the first lap starts from the grid
        my_laps = laps(mine) if mine else []
        my_best = min(my_laps) if my_laps else None
        enemy_ratio = None
        for c in cars:
            if c['tag'] == 'Player' and my_best and laps(c):
                ratio = max(laps(c)) / my_best
                enemy_ratio = ratio if enemy_ratio is None else max(enemy_ratio, ratio)
        return dict(scene=scene, seed=seed, place=rc.get('myCarPlace'), time=(mine['lapTimes'][-1] if mine and len(mine['lapTimes']) == 3 else None),
                    finished=sum(1 for c in cars if len(c['lapTimes']) >= 3), enemyRatio=enemy_ratio, stuck=stuck,
                    lost=lost, recoveries=recoveries, wall=r.get('wallSeconds', wall), rss=r.get('peakRssBytes', 0) / 1e6)
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--seeds', default='1-40')
    ap.add_argument('--grounds', default='7,8,9,10')
    ap.add_argument('--car', type=int)
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--recoveries', action='store_true')
    a = ap.parse_args()
    seeds = seed_list(a.seeds)
    grounds = [int(g) for g in a.grounds.split(',')]
    jobs = [(g, s) for g in grounds for s in seeds]
    with ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda j: race(j[0], j[1], a.car), jobs))
    bad = 0
    print(f"{'ground':8} {'races':>5} {'done':>5} {'wins':>5} {'places 1-4':>12} {'time s':>12} {'enemy/my lap':>12} {'stuck':>6} {'lost':>5} {'wall s':>11} {'MB':>5}")
    for g in grounds:
        rs = [r for r in results if r['scene'] == g]
        done = [r for r in rs if r['time'] is not None]
        places = [sum(1 for r in rs if r['place'] == k) for k in range(4)]
        times = [r['time'] for r in done]
        ratios = [r['enemyRatio'] for r in rs if r['enemyRatio']]
        print(f"{NAMES.get(g, g):8} {len(rs):5} {len(done):5} {places[0]:5} {'/'.join(map(str, places)):>12} "
              f"{min(times, default=0):5.0f}-{max(times, default=0):<5.0f} {max(ratios, default=0):12.2f} "
              f"{max(r['stuck'] for r in rs):6} {sum(r['lost'] for r in rs):5} "
              f"{min(r['wall'] for r in rs):5.2f}-{max(r['wall'] for r in rs):<5.2f} {max(r['rss'] for r in rs):5.0f}")
        for r in rs:
            if r['time'] is None or r['finished'] < 1 or not (90 <= (r['time'] or 0) <= 200):
                bad += 1
                print(f"   seed {r['seed']}: my race time {r['time']}, cars through three laps {r['finished']}")
        if a.recoveries:
            for r in rs:
                if r['recoveries']:
                    print(f"   seed {r['seed']}: " + '; '.join(f"{t:.0f} s {kind} {car}" for t, kind, car in r['recoveries']))
    if a.recoveries:
        clean = [s for s in seeds if all(not r['recoveries'] for r in results if r['seed'] == s)]
        print('no recovery on any ground:', ' '.join(map(str, clean)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
