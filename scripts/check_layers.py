#!/usr/bin/env python3
"""Fails when a source file under src/ includes from a folder its layer may not see.

The layers are read from docs/ARCHITECTURE.md, so the document and the check cannot drift apart:
the ```layers block names each folder and the folders below it that it builds on (a folder may
include its own headers and everything its dependencies may include); the ```third-party block
names, for each wrapped library's header prefixes, the folders that may include them.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCUMENT = ROOT / "docs" / "ARCHITECTURE.md"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def block(text, name):
    match = re.search(r"^```" + name + r"\n(.*?)^```", text, re.S | re.M)
    if not match:
        sys.exit(f"check_layers: {DOCUMENT.relative_to(ROOT)} has no ```{name} block")
    rows = {}
    for line in match.group(1).splitlines():
        if not line.strip():
            continue
        key, _, rest = line.partition(":")
        rows[key.strip()] = rest.split()
    return rows


def closure(deps):
    allowed = {}

    def visit(folder, trail):
        if folder in allowed:
            return allowed[folder]
        if folder in trail:
            sys.exit("check_layers: the layers go round: " + " -> ".join(trail + [folder]))
        if folder not in deps:
            sys.exit(f"check_layers: the layers name {folder}, which has no line of its own")
        seen = {folder}
        for below in deps[folder]:
            seen |= visit(below, trail + [folder])
        allowed[folder] = seen
        return seen

    for folder in deps:
        visit(folder, [])
    return allowed


def folder_of(path, folders):
    """The longest declared folder that holds `path` (a path under src/), or None."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in folders:
            return candidate
    return None


def main():
    text = DOCUMENT.read_text()
    deps = block(text, "layers")
    libraries = block(text, "third-party")
    allowed = closure(deps)
    problems = []
    for source in sorted((ROOT / "src").rglob("*")):
        if source.suffix not in (".h", ".cpp", ".def") or not source.is_file():
            continue
        relative = source.relative_to(ROOT / "src").as_posix()
        own = folder_of(relative, deps)
        if own is None:
            problems.append(f"src/{relative}: its folder is not in the layers of {DOCUMENT.name}")
            continue
        for number, line in enumerate(source.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"src/{relative}:{number}"
            if kind == '"':
                target = folder_of(header, deps)
                if target is None:
                    if "/" in header:
                        problems.append(f'{where}: "{header}" is in no folder of the layers')
                elif target not in allowed[own]:
                    problems.append(f'{where}: {own} may not include "{header}" ({target} is not below it)')
                continue
            for prefix, folders in libraries.items():
                if header.startswith(prefix) and own not in folders:
                    problems.append(f"{where}: <{header}> belongs to {', '.join(folders)}, not {own}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layers of docs/{DOCUMENT.name}")
        return 1
    print(f"check_layers: every include under src/ follows the layers of docs/{DOCUMENT.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
