#!/usr/bin/env python3
"""Counts the includes between the folders of game/ and finds the circles among them.

    tools/layering/game_includes.py [ROOT]      default: the repository root

Prints the include lines per pair of folders, how many of them run upward (to a higher floor),
and the circles between folders and between units (a .hpp and the .cpp of the same stem).
Exits 1 when a circle passes through framework/ or config/, or when either of them includes a
game folder other than the ones below it.
"""
import os
import re
import sys
from collections import Counter

# The floors of game/, bottom up.
RANK = {"config": 0, "framework": 1, "ui": 2, "windows": 2,
        "combat": 3, "skills": 3, "treasures": 3, "levels": 3, "devtools": 3,
        "save": 4, "wiring": 5}
# The bottom floors and the game folders each may include besides itself.
BASE = {"config": set(), "framework": {"config"}}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder(path):
    """game/X/... gives X; an older tree's game/framework/save/ counts as save/, so figures compare."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "game":
        return None
    if parts[1:3] == ["framework", "save"] and len(parts) > 3:
        return "save"
    return parts[1]


def upward(a, b):
    """Whether an include from folder a into folder b climbs to a higher floor."""
    return a in RANK and b in RANK and RANK[b] > RANK[a]


def unit(path):
    """A .hpp and the .cpp of the same stem are one unit."""
    return os.path.splitext(path)[0]


def resolve(root, src, inc):
    """As check_layering.sh reads it: beside the including file when it is there or climbs
    with `..`, else from the root."""
    here = os.path.dirname(src)
    if ".." in inc or os.path.isfile(os.path.join(root, here, inc)):
        return os.path.normpath(os.path.join(here, inc))
    return inc


def game_includes(root):
    """(including file, included file) for every quoted include between files of game folders."""
    found = []
    for top, dirs, names in os.walk(os.path.join(root, "game")):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith((".cpp", ".hpp")):
                continue
            src = os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")
            if folder(src) is None:
                continue
            with open(os.path.join(root, src), encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if match:
                        target = resolve(root, src, match.group(1))
                        if folder(target) is not None:
                            found.append((src, target))
    return found


def circles(edges):
    """The strongly connected components of more than one node, each sorted, largest first.
    The graphs are small, so a component is simply what a node reaches that reaches it back."""
    graph = {}
    for a, b in edges:
        if a != b:
            graph.setdefault(a, set()).add(b)
            graph.setdefault(b, set())

    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for nxt in graph[todo.pop()] - seen:
                seen.add(nxt)
                todo.append(nxt)
        return seen

    reaches = {node: reach(node) for node in graph}
    found = {tuple(sorted(n for n in reaches[node] if node in reaches[n]))
             for node in graph if node in reaches[node]}
    return sorted(found, key=lambda c: (-len(c), c))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    includes = game_includes(root)
    pairs = Counter((folder(a), folder(b)) for a, b in includes if folder(a) != folder(b))
    faults = []

    print("include lines between game folders:")
    for (a, b), count in sorted(pairs.items()):
        print(f"  {a} -> {b}  {count}{'  upward' if upward(a, b) else ''}")
        if a in BASE and b not in BASE[a]:
            allowed = "".join(f" but {f}/" for f in sorted(BASE[a]))
            faults.append(f"{a} -> {b}: {a}/ includes no other game folder{allowed}")
    unranked = sorted({f for pair in pairs for f in pair} - RANK.keys())
    if unranked:
        print("folders without a floor (not counted below): " + ", ".join(unranked))
    print(f"upward include lines: {sum(n for (a, b), n in pairs.items() if upward(a, b))}")

    folder_circles = circles(pairs)
    print("folder circles:" + ("" if folder_circles else " none"))
    for circle in folder_circles:
        print("  " + ", ".join(circle))
        if BASE.keys() & set(circle):
            faults.append("folder circle through framework/ or config/: " + ", ".join(circle))

    unit_circles = circles((unit(a), unit(b)) for a, b in includes)
    print("unit circles:" + ("" if unit_circles else " none"))
    for circle in unit_circles:
        spans = ", ".join(sorted({folder(u) for u in circle}))
        print(f"  {len(circle)} units across {spans}: {' '.join(circle)}")
        # A circle inside one folder is that folder's own business; one that leaves the
        # bottom floors would tie them to a floor above.
        folders = {folder(u) for u in circle}
        if len(folders) > 1 and folders & BASE.keys():
            faults.append(f"unit circle through framework/ or config/: {len(circle)} units across {spans}")

    for fault in faults:
        print("fault: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
