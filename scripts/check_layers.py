#!/usr/bin/env python3
"""Holds the source tree to its layers by what the compiler really opens.

Every file under src/ is run through the preprocessor on its own, with the real
flags of the compile command that builds it (from a configured build's
compile_commands.json), and `-H` lists each header it opens, nested. Each opened
file is resolved to its real path (so `platform/../race/x.h` through the
engine's include-root link is race/), and each real path under src/ belongs to
its top folder there: its layer. An include found this way is an arrow between
two layers, whatever its spelling (a macro, a comment, an .inl file, angle
brackets or a climb out by "..").

The rules:
  - the engine (platform/) opens nothing outside itself;
  - a folder opens only folders of a lower tier (LAYER_TIERS below), or, among
    the game's behaviour folders, another of them one way: no circle.

Each file is its own root so that an include the preprocessor skips (a header
already opened earlier in the same unit) is still seen from the file that
writes it. Exit status 0 when the tree keeps its layers, 1 when it does not,
2 when it keeps them as far as it can read but cannot read it all (no
compile_commands.json, a file that does not preprocess).
"""

from __future__ import annotations

import argparse
import concurrent.futures
import functools
import json
import os
import re
import shlex
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

ENGINE = "platform"
# Tier of each folder under src/: a folder opens folders of a lower tier only,
# except that the game's behaviour folders (GAME_TIER) open one another one way.
# A folder missing here counts as a game behaviour folder.
LAYER_TIERS = {
    ENGINE: 0,
    "shared": 1,
    "sounds": 1,
    "icons": 1,
    "race": 2,
    "cars": 2,
    "garage": 2,
    "combat": 2,
    "frontend": 2,
    "ads": 2,
    "scenes": 3,
    "app": 4,
}
GAME_TIER = 2

SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".c"}
HEADER_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inl", ".inc", ".ipp", ".tcc"}
COMPILER_NAME = re.compile(r"^(c\+\+|g\+\+|clang\+\+|cc|gcc|clang)(-[0-9.]+)?$")
# Options of a compile command that name its output or its depfile.
OPTIONS_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
OPTIONS_ALONE = {"-c", "-MD", "-MMD", "-MP", "-M", "-MM"}
OPENED_LINE = re.compile(r"^(\.+) (.+)$")
UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.MULTILINE)


@dataclass
class Command:
    """One compile command: the compiler and its flags, without input or output."""

    directory: str
    arguments: list[str]


@dataclass
class Arrow:
    """One include between two files of src/ (paths relative to the source root)."""

    includer: str
    opened: str
    spelled: str  # the path as the compiler opened it


@dataclass
class Findings:
    arrows: dict[tuple[str, str], list[Arrow]] = field(default_factory=dict)
    unreadable: list[str] = field(default_factory=list)


def tier_of(layer: str) -> int:
    return LAYER_TIERS.get(layer, GAME_TIER)


def compiler_arguments(entry: dict) -> list[str]:
    """The entry's command from the compiler on, without launchers (env, ccache)."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    for i, arg in enumerate(args):
        if COMPILER_NAME.match(os.path.basename(arg)):
            return args[i:]
    return args


def flags_without_input_and_output(args: list[str], source: str, directory: str) -> list[str]:
    kept = [args[0]]
    skip_next = False
    source_real = os.path.realpath(os.path.join(directory, source))
    for arg in args[1:]:
        if skip_next:
            skip_next = False
            continue
        if arg in OPTIONS_WITH_VALUE:
            skip_next = True
            continue
        if arg in OPTIONS_ALONE or any(arg.startswith(o) and len(arg) > len(o) for o in OPTIONS_WITH_VALUE):
            continue
        if not arg.startswith("-") and os.path.realpath(os.path.join(directory, arg)) == source_real:
            continue
        kept.append(arg)
    return kept


def commands_by_source(build_dir: Path) -> dict[str, Command]:
    """Real path of each source the build compiles -> the command that compiles it.

    A unity batch (a generated file that includes several sources) lends its
    command to each source it includes.
    """
    database = build_dir / "compile_commands.json"
    entries = json.loads(database.read_text())
    commands: dict[str, Command] = {}
    for entry in entries:
        directory = entry["directory"]
        source = os.path.realpath(os.path.join(directory, entry["file"]))
        command = Command(directory, flags_without_input_and_output(compiler_arguments(entry), entry["file"], directory))
        commands[source] = command
        if "/Unity/unity_" in source and os.path.exists(source):
            for member in UNITY_INCLUDE.findall(Path(source).read_text()):
                commands.setdefault(os.path.realpath(os.path.join(os.path.dirname(source), member)), command)
    return commands


class Tree:
    """The source tree: its files, their layers, and a command for each."""

    def __init__(self, source_root: Path, commands: dict[str, Command]):
        self.root = Path(os.path.realpath(source_root))
        self.src = self.root / "src"
        self.commands = commands

    def layer(self, real_path: str) -> str | None:
        try:
            relative = Path(real_path).relative_to(self.src)
        except ValueError:
            return None
        return relative.parts[0] if len(relative.parts) > 1 else None

    def shown(self, real_path: str) -> str:
        try:
            return str(Path(real_path).relative_to(self.root))
        except ValueError:
            return real_path

    def files(self) -> list[str]:
        suffixes = SOURCE_SUFFIXES | HEADER_SUFFIXES
        return sorted(
            os.path.realpath(p) for p in self.src.rglob("*") if p.is_file() and p.suffix in suffixes and self.layer(os.path.realpath(p))
        )

    def command_for(self, path: str) -> Command | None:
        """The file's own command, else that of the nearest source of its folder
        (or of a folder above it in the same layer)."""
        if path in self.commands:
            return self.commands[path]
        layer = self.layer(path)
        same_layer = sorted(p for p in self.commands if self.layer(p) == layer)
        folder = os.path.dirname(path)
        while True:
            for candidate in same_layer:
                if os.path.dirname(candidate) == folder:
                    return self.commands[candidate]
            if Path(folder) == self.src or Path(folder) == self.src / layer:
                break
            folder = os.path.dirname(folder)
        if same_layer:
            return self.commands[same_layer[0]]
        # A folder the build has no source in yet: the engine's flags for the
        # engine, the game's for the game.
        for candidate in sorted(self.commands):
            other = self.layer(candidate)
            if other and (other == ENGINE) == (layer == ENGINE):
                return self.commands[candidate]
        return None


@functools.lru_cache(maxsize=None)
def real_path(directory: str, spelled: str) -> str:
    # Thousands of the same system headers a run: resolve each once.
    return os.path.realpath(os.path.join(directory, spelled))


def opened_arrows(tree: Tree, path: str) -> tuple[list[Arrow], str | None]:
    """Preprocesses one file on its own; the arrows it opens, or an error."""
    command = tree.command_for(path)
    if command is None:
        return [], f"{tree.shown(path)}: no compile command to read it with"
    language = [] if Path(path).suffix in SOURCE_SUFFIXES else ["-x", "c++"]
    # GCC can keep to the directives (includes, conditions, macros they use):
    # the same files opened, in half the time.
    only_directives = [] if "clang" in os.path.basename(command.arguments[0]) else ["-fdirectives-only"]
    args = command.arguments + ["-E", "-H", "-o", os.devnull] + only_directives + language + [path]
    run = subprocess.run(args, cwd=command.directory, capture_output=True, text=True)
    arrows: list[Arrow] = []
    # stack[d] = the nearest file of src/ on the path to depth d: files outside
    # src/ (system headers, generated ones) pass their includer through.
    stack: list[str | None] = [path]
    for line in run.stderr.splitlines():
        match = OPENED_LINE.match(line)
        if not match:
            continue
        depth, spelled = len(match.group(1)), match.group(2)
        if depth > len(stack):
            continue
        real = real_path(command.directory, spelled)
        includer = stack[depth - 1]
        del stack[depth:]
        if tree.layer(real):
            if includer:
                arrows.append(Arrow(tree.shown(includer), tree.shown(real), spelled))
            stack.append(real)
        else:
            stack.append(includer)
    if run.returncode != 0:
        errors = [l for l in run.stderr.splitlines() if "error" in l][:3]
        return arrows, f"{tree.shown(path)}: does not preprocess:\n    " + "\n    ".join(errors or [run.stderr.strip()])
    return arrows, None


def read_tree(tree: Tree, files: list[str], jobs: int) -> Findings:
    findings = Findings()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for arrows, error in pool.map(lambda p: opened_arrows(tree, p), files):
            if error:
                findings.unreadable.append(error)
            for arrow in arrows:
                key = (tree.layer(str(tree.root / arrow.includer)), tree.layer(str(tree.root / arrow.opened)))
                if key[0] != key[1]:
                    findings.arrows.setdefault(key, []).append(arrow)
    return findings


def describe(arrow: Arrow) -> str:
    text = f"{arrow.includer} opens {arrow.opened}"
    if not arrow.spelled.endswith(arrow.opened):
        text += f" (as {arrow.spelled})"
    return text


def arrows_against_tiers(findings: Findings) -> list[str]:
    problems = []
    for (source, target), arrows in sorted(findings.arrows.items()):
        if source == ENGINE:
            problems.append(f"the engine opens the game's {target}/: {describe(arrows[0])}")
        elif tier_of(target) > tier_of(source) or (tier_of(target) == tier_of(source) != GAME_TIER):
            problems.append(f"{source}/ opens {target}/, which sits above it or beside it: {describe(arrows[0])}")
    return problems


def circles(findings: Findings) -> list[list[str]]:
    """Each circle of arrows between game folders, as a path that comes back to its start."""
    graph: dict[str, set[str]] = {}
    for source, target in findings.arrows:
        if source != ENGINE and target != ENGINE:
            graph.setdefault(source, set()).add(target)
    found: list[list[str]] = []
    seen_sets: set[frozenset[str]] = set()
    state: dict[str, int] = {}  # 1 = on the walk's path, 2 = done
    path: list[str] = []

    def walk(node: str) -> None:
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                circle = path[path.index(nxt):] + [nxt]
                if frozenset(circle) not in seen_sets:
                    seen_sets.add(frozenset(circle))
                    found.append(circle)
            elif nxt not in state:
                walk(nxt)
        path.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            walk(node)
    return found


def main(argv: list[str]) -> int:
    here = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description="Checks that src/'s folders include one another only as the layers allow.")
    parser.add_argument("build_dir", nargs="?", default=None, help="a configured build folder (default: SOURCE/build)")
    parser.add_argument("--source", default=str(here), help="the source tree, holding src/ (default: this script's tree)")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1), help="preprocessor runs at once")
    options = parser.parse_args(argv)
    source_root = Path(options.source)
    build_dir = Path(options.build_dir) if options.build_dir else source_root / "build"
    if not (build_dir / "compile_commands.json").is_file():
        print(f"check-layers: no {build_dir}/compile_commands.json; configure the build first", file=sys.stderr)
        return 2
    tree = Tree(source_root, commands_by_source(build_dir))
    files = tree.files()
    findings = read_tree(tree, files, max(1, options.jobs))

    problems = arrows_against_tiers(findings)
    for circle in circles(findings):
        steps = [describe(findings.arrows[(a, b)][0]) for a, b in zip(circle, circle[1:])]
        problems.append("the game's folders open one another in a circle: " + " -> ".join(circle) + "\n    " + "\n    ".join(steps))
    for problem in problems:
        print(f"check-layers: {problem}", file=sys.stderr)
    for error in findings.unreadable:
        print(f"check-layers: {error}", file=sys.stderr)
    if problems:
        return 1
    if findings.unreadable:
        return 2
    print(f"check-layers: {len(files)} files read; the engine opens only itself, the game's folders run one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
