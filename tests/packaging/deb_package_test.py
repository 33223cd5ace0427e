#!/usr/bin/env python3
"""The Debian package as a player gets it.

cpack makes the package from this build; dpkg installs it into a scratch root
(its own admin folder: no root rights, nothing of the machine's touched); the
installed game, started from elsewhere with no data folder around, plays a race
on the data installed beside it to the finish screen and saves the money won.

    deb_package_test.py --build-dir BUILD --cpack CPACK --architecture amd64 [--emulator QEMU]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

# Packages the game cannot start without: what it links (from dpkg-shlibdeps)
# and what it opens at run time (named in cmake/packaging.cmake).
NEEDED = ["libc6", "libstdc++6", "libbullet3", "libepoxy0", "libsqlite3-0",
          "libsdl2-2.0-0", "libopenal1", "libcurl4", "fonts-dejavu-core"]
INSTALLED = ["usr/bin/brisklane", "usr/share/brisklane/data/winter.json", "usr/share/brisklane/data/ads",
             "usr/share/applications/brisklane.desktop", "usr/share/icons/hicolor/scalable/apps/brisklane.svg"]


def run(cmd, **kw):
    done = subprocess.run([str(c) for c in cmd], capture_output=True, text=True, **kw)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(map(str, cmd))}\n{done.stdout}\n{done.stderr}")
    return done.stdout


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True, type=Path)
    ap.add_argument("--cpack", required=True)
    ap.add_argument("--architecture", required=True)
    ap.add_argument("--emulator", default="")
    a = ap.parse_args()
    failures = []

    with tempfile.TemporaryDirectory(prefix="bl-deb-") as scratch:
        scratch = Path(scratch)
        run([a.cpack, "-G", "DEB", "-B", scratch / "out"], cwd=a.build_dir)
        debs = sorted((scratch / "out").glob("brisklane_*.deb"))
        if len(debs) != 1:
            sys.exit(f"cpack made {[d.name for d in debs]}, not one brisklane package")
        deb = debs[0]
        if field(deb, "Architecture") != a.architecture:
            failures.append(f"architecture {field(deb, 'Architecture')}, not {a.architecture}")
        depends = {d.split()[0] for d in field(deb, "Depends").replace("|", ",").split(",") if d.strip()}
        for name in NEEDED:
            if not any(d == name or (name == "libbullet3" and d.startswith(name)) for d in depends):
                failures.append(f"Depends lacks {name}: {sorted(depends)}")
        print(f"{deb.name}: installed size {field(deb, 'Installed-Size')} KiB, package {deb.stat().st_size} bytes")

        # A root of its own: dpkg's admin folder knows the package's architecture
        # and nothing else, so the libraries it depends on are the machine's.
        root = scratch / "root"
        admin = root / "var" / "lib" / "dpkg"
        for d in ("updates", "info"):
            (admin / d).mkdir(parents=True)
        (admin / "status").touch()
        (admin / "arch").write_text(f"{a.architecture}\n")
        run(["dpkg", f"--instdir={root}", f"--admindir={admin}", "--force-not-root", "--force-depends",
             "--log=/dev/null", "--install", deb])
        for path in INSTALLED:
            if not (root / path).exists():
                failures.append(f"not installed: /{path}")
        status = run(["dpkg-query", f"--admindir={admin}", "-W", "-f=${Status}", "brisklane"])
        if status != "install ok installed":
            failures.append(f"dpkg says '{status}'")

        report = scratch / "report.json"
        game = ([a.emulator] if a.emulator else []) + [root / "usr/bin/brisklane"]
        env = {k: v for k, v in os.environ.items() if k != "BRISKLANE_DATA"}
        run(game + ["--headless", "--scene", "7", "--autopilot", "--seed", "1", "--until-scene", "11",
                    "--seconds", "900", "--data-dir", scratch / "home", "--report", report],
            cwd="/", env=env, timeout=240)
        r = json.loads(report.read_text())
        if r["log"]["error"] != 0:
            failures.append(f"{r['log']['error']} errors in the installed game's log (its data missed?)")
        if 11 not in [s["buildIndex"] for s in r["scenes"]]:
            failures.append(f"the race did not reach the finish screen: {r['scenes']}")
        if r["race"].get("finishScreenTime") is None or not r["prefs"].get("totalScore", 0) > 0:
            failures.append(f"no race result saved: race {r['race'].get('finishScreenTime')}, prefs {r['prefs']}")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
