#!/usr/bin/env python3
"""The layer check against tiny trees: each escape fails, a clean tree passes.

Each case writes a small src/ (an engine folder and a few game folders), a
build folder with the engine's include-root link and a compile_commands.json
as CMake writes it, and runs scripts/check_layers.py on it with the real
compiler.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"
COMPILER = os.environ.get("CXX", "c++")

# Files every tree starts with: an engine header, a game header in race/ and
# one in cars/ (cars opens race), each with a source that includes it.
BASE = {
    "src/platform/core/thing.h": "#pragma once\nint thing();\n",
    "src/platform/core/thing.cpp": '#include "platform/core/thing.h"\n#include "helper.h"\nint thing() { return 1; }\n',
    "src/platform/core/helper.h": "#pragma once\n",
    "src/race/lap.h": '#pragma once\n#include "platform/core/thing.h"\n',
    "src/race/lap.cpp": '#include "race/lap.h"\n',
    "src/cars/car.h": '#pragma once\n#include "race/lap.h"\n',
    "src/cars/car.cpp": '#include "cars/car.h"\n',
    "src/scenes/race_scene.h": '#pragma once\n#include "cars/car.h"\n',
    "src/scenes/race_scene.cpp": '#include "scenes/race_scene.h"\n',
}

# name, files added to (or replacing those of) BASE, expected exit, text the report must hold
CASES = [
    ("a clean tree", {}, 0, "the game's folders run one way"),
    (
        "engine climbs out through the include root's link",
        {"src/platform/core/thing.h": "#pragma once\n#include <platform/../race/lap.h>\n"},
        1,
        "the engine opens the game's race/: src/platform/core/thing.h opens src/race/lap.h",
    ),
    (
        "engine includes through a macro",
        {"src/platform/core/thing.cpp": '#define LAP_HEADER "../../race/lap.h"\n#include LAP_HEADER\n'},
        1,
        "src/platform/core/thing.cpp opens src/race/lap.h",
    ),
    (
        "engine include with a comment before the path",
        {"src/platform/core/thing.cpp": '#include /* the lap */ "../../race/lap.h"\n'},
        1,
        "src/platform/core/thing.cpp opens src/race/lap.h",
    ),
    (
        "engine .inl file opens the game",
        {
            "src/platform/core/thing.h": '#pragma once\n#include "thing.inl"\n',
            "src/platform/core/thing.inl": '#include "../../cars/car.h"\n',
        },
        1,
        "src/platform/core/thing.inl opens src/cars/car.h",
    ),
    (
        "engine header whose game include is already open where it is used",
        {
            # race/lap.cpp opens race/lap.h before the engine header that also
            # includes it, so in that unit the preprocessor skips the include.
            "src/platform/core/late.h": '#pragma once\n#include "../../race/lap.h"\n',
            "src/race/lap.cpp": '#include "race/lap.h"\n#include "platform/core/late.h"\n',
        },
        1,
        "src/platform/core/late.h opens src/race/lap.h",
    ),
    (
        "circle between game folders through <race/...>",
        {"src/race/lap.h": '#pragma once\n#include <cars/car.h>\n'},
        1,
        "circle: cars -> race -> cars",
    ),
    (
        "circle between game folders through \"../race/...\"",
        {
            "src/race/lap.h": "#pragma once\n",
            "src/race/standings.h": '#pragma once\n#include "../cars/car.h"\n',
            "src/cars/car.h": '#pragma once\n#include "../race/standings.h"\n',
        },
        1,
        "circle: cars -> race -> cars",
    ),
    (
        "game folder opens the scene wiring above it",
        {"src/cars/car.cpp": '#include "cars/car.h"\n#include "../scenes/race_scene.h"\n'},
        1,
        "cars/ opens scenes/, which sits above it or beside it: src/cars/car.cpp opens src/scenes/race_scene.h",
    ),
    (
        "engine names a game folder the include root does not hold",
        {"src/platform/core/thing.cpp": '#include "race/lap.h"\n'},
        2,
        "src/platform/core/thing.cpp: does not preprocess",
    ),
]


def write_tree(root: Path, files: dict) -> None:
    for relative, text in files.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    build = root / "build"
    (build / "engine_include").mkdir(parents=True)
    (build / "engine_include" / "platform").symlink_to(root / "src" / "platform")
    commands = []
    for source in sorted((root / "src").rglob("*.cpp")):
        engine = "src/platform/" in str(source)
        # As CMake gives them: the engine sees only its include root, the game all of src/.
        roots = [build / "engine_include"] if engine else [root / "src", build / "engine_include"]
        flags = " ".join(f"-I{r}" for r in roots)
        commands.append(
            {
                "directory": str(build),
                "command": f"{COMPILER} {flags} -std=c++20 -o {source.stem}.o -c {source}",
                "file": str(source),
            }
        )
    (build / "compile_commands.json").write_text(json.dumps(commands))


class CheckLayersTest(unittest.TestCase):
    def test_each_escape_fails_and_a_clean_tree_passes(self):
        for name, files, expected_status, expected_text in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as temp:
                root = Path(temp)
                write_tree(root, {**BASE, **files})
                run = subprocess.run(
                    [sys.executable, str(CHECKER), "--source", str(root), "--jobs", "2", str(root / "build")],
                    capture_output=True,
                    text=True,
                )
                report = run.stdout + run.stderr
                self.assertEqual(run.returncode, expected_status, report)
                self.assertIn(expected_text, report)

    def test_without_a_configured_build_it_says_so(self):
        with tempfile.TemporaryDirectory() as temp:
            run = subprocess.run([sys.executable, str(CHECKER), "--source", temp, temp], capture_output=True, text=True)
            self.assertEqual(run.returncode, 2)
            self.assertIn("configure the build first", run.stderr)


if __name__ == "__main__":
    unittest.main()
