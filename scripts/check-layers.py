#!/usr/bin/env python3
"""Checks the order between source folders from the include lines.

    base < ui < browser < bookmarks, sidebar, commands < app < main.cpp

A folder may include itself and the folders below it, never a peer or one above.
Display-free core (src/<folder>/*.h|cpp, outside gtk/ and engine/) includes no GTK,
no engine and no ui; nothing outside src/browser/engine includes WebKit or libsoup.

Usage: check-layers.py [SRC_DIR]; exits 1 and prints every offending line.
"""

import pathlib
import re
import sys

RANK = {"base": 0, "ui": 1, "browser": 2, "bookmarks": 3, "sidebar": 3, "commands": 3, "app": 4}
TOOLKIT = re.compile(r"#\s*include\s*<(gtk|gdk|gdkmm|gtkmm|glib|glibmm|gio|giomm|pango|pangomm|cairo|cairomm|sigc\+\+)[/.-]")
ENGINE_LIBS = re.compile(r"#\s*include\s*<(webkit2|webkit|libsoup|jsc)/")
OURS = re.compile(r'#\s*include\s*"([^"/]+)/([^"]*)"')


def layer_of(rel: pathlib.PurePosixPath):
    """(folder, kind) where kind is core, gtk or engine; None for main.cpp."""
    parts = rel.parts
    if len(parts) == 1:
        return None
    folder = parts[0]
    if folder == "ui":
        return folder, "gtk"
    if len(parts) > 2 and parts[1] == "gtk":
        return folder, "gtk"
    if len(parts) > 2 and parts[1] == "engine":
        return folder, "engine"
    return folder, "core"


def problems_in(path: pathlib.Path, rel: pathlib.PurePosixPath):
    layer = layer_of(rel)
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        if "#" not in line or "include" not in line:
            continue
        where = f"src/{rel}:{number}: {line.strip()}"
        if ENGINE_LIBS.search(line) and layer != ("browser", "engine"):
            yield f"{where}\n    only src/browser/engine may include WebKit or libsoup"
            continue
        if layer is None:
            continue
        folder, kind = layer
        if kind == "core" and TOOLKIT.search(line):
            yield f"{where}\n    display-free code includes a toolkit header"
            continue
        match = OURS.search(line)
        if not match:
            continue
        target, rest = match.group(1), match.group(2)
        if target not in RANK:
            yield f"{where}\n    includes from an unknown folder '{target}'"
            continue
        if target != folder and RANK[target] >= RANK[folder]:
            yield f"{where}\n    '{folder}' may not include '{target}' (order: base < ui < browser < bookmarks, sidebar, commands < app)"
        elif kind == "core" and (target == "ui" or rest.startswith(("gtk/", "engine/"))):
            yield f"{where}\n    display-free code includes a GTK or engine header"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            found.extend(problems_in(path, pathlib.PurePosixPath(path.relative_to(src).as_posix())))
    for problem in found:
        print(problem)
    if found:
        print(f"check-layers: {len(found)} include(s) break the folder order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
