#!/usr/bin/env python3
"""Races every ground headless on many seeds and tells how they went: whether
all four cars finish, race times, my place, enemy laps against mine, stuck
recoveries and the wall time and memory of each run. By hand, not in CI:

    bench/ground_races.py [--seeds 1-40] [--grounds 7,8,9,10] [--car N] [--jobs 4] [--recoveries]
                          [--no-input] [--worst N]
    bench/ground_races.py --difficulties easy,normal,hard --cars 0,4 [--seeds 1-40] [--jobs 6]

--car picks my car (the stored "selected_car") for every race. --recoveries
lists, for each race with one, every stuck or lost-car recovery: when and of
which car; and the seeds on which no car of any ground needed one. --no-input
races my car with nobody steering (no autopilot: full throttle, straight on).
Every race also reads each car's longest spell below 1 m/s and longest spell
off the road (the report's cars section, from the release to the car's finish):
the table counts the races where a car stood over 3 s or left the road over
4 s, and --worst N (default 10) lists the N worst cars of all races. It also
gives the awards of a race (the combat section) and how many of them were
replaced by the next box within 0.5 s, and the warnings the races logged.

--difficulties (with --cars, default 0) races every ground, seed, difficulty
and car and prints my wins per ground x difficulty x car, then per difficulty
the hit rates of each weapon by shooter kind (the report's combat.hitRates,
summed over the races), how often enemies hit my car and how often each car
was armed.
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


STANDING_LIMIT, OFF_ROAD_LIMIT = 3.0, 4.0


def spells(report):
    """(car name, longest standing spell, longest off-road spell) of the last race's cars."""
    out = []
    last = max((c.get('race', 0) for c in report.get('cars', [])), default=0)
    for c in report.get('cars', []):
        if c.get('race', 0) != last:
            continue
        out.append((c['name'], c.get('longestStanding') or {}, c.get('longestOffRoad') or {}))
    return out


def race(scene, seed, car, steer=True, difficulty=None):
    d = tempfile.mkdtemp(prefix='bl_races_')
    try:
        if car is not None:
            store_car(d, car)
        report = os.path.join(d, 'r.json')
        t0 = time.time()
        pilot = ['--autopilot'] if steer else []
        p = subprocess.run([EXE, '--headless', '--scene', str(scene)] + pilot + ['--until-scene', '11',
                            '--seconds', '400', '--seed', str(seed), '--verbose', '--data-dir', d,
                            '--report', report] + (['--difficulty', difficulty] if difficulty else []),
                           capture_output=True, text=True)
        wall = time.time() - t0
        r = json.load(open(report))
        log = p.stderr
        recoveries = [(float(t), 'lost' if kind.startswith('out') else 'stuck', car) for t, kind, car in
                      re.findall(r"\[\s*([\d.]+)\] \w+\s+(stuck recovery|out of the world): '(\w+)'", log)]
        stuck = sum(1 for r in recoveries if r[1] == 'stuck')
        lost = sum(1 for r in recoveries if r[1] == 'lost')
        rc = r['race']
        # An award replaced within half a second: the car took two boxes at once.
        award_count = quick = 0
        for c in r.get('combat', {}).get('cars', []):
            times = [a['time'] for a in c.get('awards', [])]
            award_count += len(times)
            quick += sum(1 for a, b in zip(times, times[1:]) if b - a < 0.5)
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
        combat = r.get('combat', {})
        my_name = mine['name'] if mine else None
        return dict(scene=scene, seed=seed, car=car, difficulty=difficulty, hitRates=combat.get('hitRates', {}),
                    hitsOnMe=sum(1 for c in combat.get('cars', []) if c['name'] != my_name
                                 for h in c['hits'] if h['car'] == my_name),
                    awards=[len(c['awards']) for c in combat.get('cars', [])],
                    place=rc.get('myCarPlace'), time=(mine['lapTimes'][-1] if mine and len(mine['lapTimes']) == 3 else None),
                    finished=sum(1 for c in cars if len(c['lapTimes']) >= 3), enemyRatio=enemy_ratio, stuck=stuck,
                    lost=lost, recoveries=recoveries, wall=r.get('wallSeconds', wall), rss=r.get('peakRssBytes', 0) / 1e6,
                    spells=spells(r), awardCount=award_count, quick=quick, warnings=r.get('log', {}).get('warning', 0))
    finally:
        shutil.rmtree(d, ignore_errors=True)


WEAPONS = ('gun', 'rocket', 'sideRocket')


def difficulty_tables(results, grounds, cars, difficulties):
    """My wins per ground x difficulty x car, then the fights per difficulty."""
    cols = [(d, c) for d in difficulties for c in cars]
    print('wins of my car (autopilot) per ground, difficulty and car')
    print(f"{'ground':8} " + ' '.join(f"{d + ' car ' + str(c):>16}" for d, c in cols))
    for g in grounds:
        cells = []
        for d, c in cols:
            rs = [r for r in results if r['scene'] == g and r['difficulty'] == d and r['car'] == c]
            wins = sum(1 for r in rs if r['place'] == 0)
            cells.append(f"{wins:3}/{len(rs):<3} {100 * wins / max(1, len(rs)):4.0f} %")
        print(f"{NAMES.get(g, g):8} " + ' '.join(f"{x:>16}" for x in cells))
    print()
    print('hit rates per difficulty (all grounds and cars; gun shots are bullets)')
    print(f"{'difficulty':10} {'shooter':8} " + ' '.join(f"{w + ' hits/shots':>22}" for w in WEAPONS) +
          f" {'rams':>5} {'hits on me/race':>16} {'awards/car/race':>16}")
    for d in difficulties:
        rs = [r for r in results if r['difficulty'] == d]
        for kind in ('enemies', 'myCar'):
            cells = []
            for w in WEAPONS:
                shots = sum(r['hitRates'].get(kind, {}).get(w, {}).get('shots', 0) for r in rs)
                hits = sum(r['hitRates'].get(kind, {}).get(w, {}).get('hits', 0) for r in rs)
                cells.append(f"{hits:6}/{shots:<6} {100 * hits / max(1, shots):5.1f} %")
            rams = sum(r['hitRates'].get(kind, {}).get('sphere', {}).get('hits', 0) for r in rs)
            extra = ''
            if kind == 'enemies':
                per_car = [a for r in rs for a in r['awards']]
                extra = (f" {sum(r['hitsOnMe'] for r in rs) / max(1, len(rs)):16.1f}"
                         f" {sum(per_car) / max(1, len(per_car)):10.1f} (min {min(per_car, default=0)})")
            print(f"{d:10} {kind:8} " + ' '.join(f"{x:>22}" for x in cells) + f" {rams:5}" + extra)


def worst(result, which):
    """Longest standing (which 1) or off-road (2) spell of any car of a race, seconds."""
    return max((sp[which].get('seconds', 0) for sp in result['spells']), default=0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--seeds', default='1-40')
    ap.add_argument('--grounds', default='7,8,9,10')
    ap.add_argument('--car', type=int)
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--recoveries', action='store_true')
    ap.add_argument('--difficulties', help='easy,normal,hard: the win and hit-rate tables')
    ap.add_argument('--cars', default='0', help='with --difficulties: my cars, e.g. 0,4')
    ap.add_argument('--no-input', action='store_true')
    ap.add_argument('--worst', type=int, default=10)
    a = ap.parse_args()
    seeds = seed_list(a.seeds)
    grounds = [int(g) for g in a.grounds.split(',')]
    if a.difficulties:
        difficulties = a.difficulties.split(',')
        cars = [int(c) for c in a.cars.split(',')]
        jobs = [(g, s, c, d) for d in difficulties for c in cars for g in grounds for s in seeds]
        with ThreadPoolExecutor(a.jobs) as pool:
            results = list(pool.map(lambda j: race(j[0], j[1], j[2], True, j[3]), jobs))
        difficulty_tables(results, grounds, cars, difficulties)
        return 0
    jobs = [(g, s) for g in grounds for s in seeds]
    with ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda j: race(j[0], j[1], a.car, not a.no_input), jobs))
    bad = 0
    print(f"{'ground':8} {'races':>5} {'done':>5} {'wins':>5} {'places 1-4':>12} {'time s':>12} {'enemy/my lap':>12} {'stuck':>6} {'lost':>5} {'stand>3':>7} {'off>4':>6} {'stand s':>7} {'off s':>6} {'awards':>7} {'<0.5s':>5} {'warn':>4} {'wall s':>11} {'MB':>5}")
    for g in grounds:
        rs = [r for r in results if r['scene'] == g]
        done = [r for r in rs if r['time'] is not None]
        places = [sum(1 for r in rs if r['place'] == k) for k in range(4)]
        times = [r['time'] for r in done]
        ratios = [r['enemyRatio'] for r in rs if r['enemyRatio']]
        print(f"{NAMES.get(g, g):8} {len(rs):5} {len(done):5} {places[0]:5} {'/'.join(map(str, places)):>12} "
              f"{min(times, default=0):5.0f}-{max(times, default=0):<5.0f} {max(ratios, default=0):12.2f} "
              f"{max(r['stuck'] for r in rs):6} {sum(r['lost'] for r in rs):5} "
              f"{sum(1 for r in rs if worst(r, 1) > STANDING_LIMIT):7} {sum(1 for r in rs if worst(r, 2) > OFF_ROAD_LIMIT):6} "
              f"{max(worst(r, 1) for r in rs):7.1f} {max(worst(r, 2) for r in rs):6.1f} "
              f"{min(r['awardCount'] for r in rs):3}-{max(r['awardCount'] for r in rs):<3} {sum(r['quick'] for r in rs):5} "
              f"{sum(r['warnings'] for r in rs):4} "
              f"{min(r['wall'] for r in rs):5.2f}-{max(r['wall'] for r in rs):<5.2f} {max(r['rss'] for r in rs):5.0f}")
        for r in rs:
            if r['time'] is None or r['finished'] < 1 or not (90 <= (r['time'] or 0) <= 200):
                bad += 1
                print(f"   seed {r['seed']}: my race time {r['time']}, cars through three laps {r['finished']}")
        if a.recoveries:
            for r in rs:
                if r['recoveries']:
                    print(f"   seed {r['seed']}: " + '; '.join(f"{t:.0f} s {kind} {car}" for t, kind, car in r['recoveries']))
    rows = [(r, name, st, off) for r in results for name, st, off in r['spells']]
    rows.sort(key=lambda x: -max(x[2].get('seconds', 0) / STANDING_LIMIT, x[3].get('seconds', 0) / OFF_ROAD_LIMIT))
    print(f"worst cars (standing below 1 m/s over {STANDING_LIMIT:.0f} s or off the road over {OFF_ROAD_LIMIT:.0f} s "
          f"is a fault): ground seed car standing-s [at s, x z] off-road-s [at s, x z]")
    def where(sp):
        w = sp.get('where', [0, 0, 0])
        return f"[{sp.get('from', 0):6.1f} s, {w[0]:7.1f} {w[2]:7.1f}]"
    for r, name, st, off in rows[:a.worst]:
        print(f"   {NAMES.get(r['scene'], r['scene']):7} {r['seed']:3} {name:18} {st.get('seconds', 0):5.1f} {where(st)} "
              f"{off.get('seconds', 0):5.1f} {where(off)}")
    if a.recoveries:
        clean = [s for s in seeds if all(not r['recoveries'] for r in results if r['seed'] == s)]
        print('no recovery on any ground:', ' '.join(map(str, clean)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
