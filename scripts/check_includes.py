#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use.

Each folder under src/ is a layer; it may include its own headers and those of
the layers below it, as docs/ARCHITECTURE.md draws them. Run from anywhere:
python3 scripts/check_includes.py"""
import pathlib
import re
import sys

BELOW_SPEECH = ["base", "library", "audio", "synthesis", "render"]
ALLOWED = {
    "base": ["base"],
    "library": ["base", "library"],
    "bookimport": ["base", "library", "bookimport"],
    "audio": ["base", "library", "audio"],
    "synthesis": ["base", "library", "audio", "synthesis"],
    "render": BELOW_SPEECH,
    "voicecatalogue": ["base", "library", "audio", "synthesis", "voicecatalogue"],
    "export": BELOW_SPEECH + ["export"],
    "farm": BELOW_SPEECH + ["farm"],
    "webimport": ["base", "library", "webimport"],
    "gui": BELOW_SPEECH + ["bookimport", "export", "webimport", "voicecatalogue", "gui"],
    "cli/common": ["base", "library", "cli/common"],
    "cli/commands": BELOW_SPEECH + ["bookimport", "export", "farm", "voicecatalogue", "cli/common", "cli/commands"],
    "importweb": ["base", "library", "webimport", "cli/common", "importweb"],
    "": ["gui"],  # main.cpp, the desktop program
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative):
    """The layer a path below src/ belongs to: its folder, with gui's subfolders as one."""
    parts = relative.split("/")[:-1]
    if not parts:
        return ""
    if parts[0] == "cli":
        return "/".join(parts[:2])
    return parts[0]


def main():
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(src).as_posix()
        layer = layer_of(relative)
        if layer not in ALLOWED:
            problems.append(f"src/{relative}: the folder {layer} is no known layer (add it to {__file__})")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            used = layer_of(match.group(1))
            if used not in ALLOWED[layer]:
                problems.append(f"src/{relative}:{number}: {layer} may not include {match.group(1)}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} forbidden include(s)")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
