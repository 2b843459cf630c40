#!/usr/bin/env python3
"""Writes the two scripts that walk the tutorial's world-actor passage from `--scene Level_0`.

Both take the "Level_0" part of tests/fixtures/input/tutorial_run.txt (the walk recorded from the
first start), shifted to a run that opens on the tutorial itself: one keeps the keys, the other
plays every key on the touch controls of a 1280 by 720 screen. Re-run after re-recording that walk:
  tools/input_scripts/tutorial_actors.py            (writes the fixtures)
  tools/input_scripts/tutorial_actors.py --check    (fails when they are stale)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIXTURES = ROOT / "tests/fixtures/input"
WALK = FIXTURES / "tutorial_run.txt"

# The recorded walk's "Level_0" frames: the first key after the scene change, and the exit.
WALK_START, WALK_END = 450, 3800
# Frames to move the walk by. The touch walk starts later: a finger put down while the scene
# still fades in lands on the curtain, not the stick.
KEYS_SHIFT, TOUCH_SHIFT = -350, -300

# Touch points (screen pixels at 1280 x 720, y down) and a finger of its own for each key.
STICK, STICK_RIGHT = (220, 520), (320, 520)
BUTTONS = {
    "K": (1, (957, 620)),  # jump
    "J": (2, (1113, 567)),  # attack
    "Space": (3, (1137, 407)),  # dash
    "L": (4, (987, 473)),  # shuriken
    "S": (5, (820, 647)),  # down
    "F": (6, (1137, 267)),  # interact
    "E": (7, (853, 400)),  # ninjutsu
}

HEADER = """# The tutorial's world-actor passage from `--scene Level_0 --seed 1`, {how}.
# The lessons' walk, then the switch opens its door, the fog hurts and puts the player back, the
# needles hit once, the hidden stretch dims and clears, the guard dies and its door opens, the
# frozen slime is freed, and the exit leaves for "Level_1". Written by tools/input_scripts/tutorial_actors.py
# from the walk in tutorial_run.txt; do not edit by hand.
"""


def walk_events():
    for line in WALK.read_text(encoding="utf-8").splitlines():
        m = re.match(r"@(\d+) (down|up) (\S+)$", line)
        if m and WALK_START <= int(m[1]) < WALK_END:
            yield int(m[1]), m[2], m[3]


def keys_script():
    lines = [HEADER.format(how="by keys")]
    lines += [f"@{f + KEYS_SHIFT} {edge} {key}" for f, edge, key in walk_events()]
    return "\n".join(lines) + "\n"


def touch_script():
    lines = [HEADER.format(how="by touch alone")]
    # A first tap shows the touch controls.
    lines += ["@20 touch 9 begin 640 80", "@22 touch 9 end 640 80"]
    for f, edge, key in walk_events():
        f += TOUCH_SHIFT
        if key == "D":
            if edge == "down":
                lines += [f"@{f} touch 0 begin {STICK[0]} {STICK[1]}", f"@{f + 2} touch 0 move {STICK_RIGHT[0]} {STICK_RIGHT[1]}"]
            else:
                lines.append(f"@{f} touch 0 end {STICK_RIGHT[0]} {STICK_RIGHT[1]}")
            continue
        finger, (x, y) = BUTTONS[key]
        lines.append(f"@{f} touch {finger} {'begin' if edge == 'down' else 'end'} {x} {y}")
    return "\n".join(lines) + "\n"


def main():
    outputs = {"tutorial_actors_keys.txt": keys_script(), "tutorial_actors_touch.txt": touch_script()}
    check = "--check" in sys.argv[1:]
    stale = []
    for name, text in outputs.items():
        path = FIXTURES / name
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("stale (re-run tools/input_scripts/tutorial_actors.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
