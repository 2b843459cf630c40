#!/usr/bin/env python3
"""Turns the room plans of plans.py into the generated stages' content in assets/:

  assets/Config/Level/<catalogue>.json          the tile catalogue of a stage type
  assets/Prefabs/Levels/<catalogue>/<room>.json  one room template per plan

Run after changing a plan: python3 tools/level_rooms/gen_rooms.py
With --check it writes nothing, fails when the files in assets differ from what the plans make,
and checks the catalogues and templates in assets against the tables (check_rooms.py).
With --simulate N it grows N layouts per stage type with the generator's rules and prints how
many pass (simulate.py); use it when tuning plans or scene rows.
"""
import filecmp
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(__file__))
import actors  # noqa: E402
import backgrounds  # noqa: E402
import plans  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
SHEET = "Image/Stage/Tiles"
MOSS, WALL, PLANK, STONE = 0, 1, 2, 3

# Per stage type: tint of ground, walls and platforms; monster ranks by kind (melee, ranged,
# flying) for ordinary and for elite markers; the fixed monster of the type's rooms.
SKINS = {
    "Forest": {"ground": [0.85, 1.0, 0.85, 1], "wall": [0.9, 0.8, 0.7, 1], "plank": [1, 1, 1, 1],
               "ranks": (0, 0, 0), "elite": (2, 0, 0), "fixed": 4},
    "Cave": {"ground": [0.75, 0.75, 0.85, 1], "wall": [0.7, 0.7, 0.8, 1], "plank": [0.85, 0.85, 0.9, 1],
             "ranks": (1, 0, 0), "elite": (2, 0, 0), "fixed": 3},
    "Ruins": {"ground": [0.7, 0.9, 0.9, 1], "wall": [0.7, 0.85, 0.85, 1], "plank": [0.8, 0.9, 0.9, 1],
              "ranks": (1, 1, 1), "elite": (3, 2, 1), "fixed": 5},
    "Castle": {"ground": [0.9, 0.75, 0.75, 1], "wall": [0.85, 0.65, 0.65, 1], "plank": [0.9, 0.8, 0.8, 1],
               "ranks": (1, 1, 1), "elite": (2, 3, 2), "fixed": 9},
    "Abyss": {"ground": [0.75, 0.65, 0.9, 1], "wall": [0.7, 0.6, 0.85, 1], "plank": [0.8, 0.7, 0.9, 1],
              "ranks": (2, 1, 1), "elite": (4, 3, 2), "fixed": 7},
    "Void": {"ground": [0.6, 0.6, 0.65, 1], "wall": [0.55, 0.55, 0.6, 1], "plank": [0.7, 0.7, 0.75, 1],
             "ranks": (2, 2, 2), "elite": (4, 3, 2), "fixed": 12},
}
# Each stage type's own look: its tile sheet (tools/stage_art; tiles 0 to 3 as on the shared
# sheet, 4 a platform's end, 5 a decoration) and its light, which tints the tiles it falls on.
EDGE, DECOR = 4, 5
LOOKS = {prefix: {"sheet": f"Image/Stage/{prefix}/Tiles", "light": light} for prefix, light in (
    ("Forest", [1, 0.97, 0.88, 1]), ("Cave", [0.8, 0.86, 1, 1]), ("Ruins", [1, 0.9, 0.78, 1]),
    ("Castle", [1, 0.84, 0.74, 1]), ("Abyss", [0.92, 0.78, 1, 1]), ("Void", [0.78, 0.92, 1, 1]))}
# Rows of ground under a room, so the screen below its floor shows ground rather than nothing;
# the level generator clears the cells another room stands in. Deep enough for the lowest view
# the camera shows under a floor at 4:3.
FILL_DEPTH = 12
FILL_ORDER = -12  # behind the rooms' tiles and their black cover, before the background


def type_view(look, order=-10):
    return view(look["light"], order, look["sheet"])


def platform_rows(rows):
    """The platform layer with the end cells of every run marked "e"."""
    out = []
    for row in rows:
        line = ""
        for x, c in enumerate(row):
            if c != "=":
                line += "."
            else:
                ends = x == 0 or row[x - 1] != "=" or x == len(row) - 1 or row[x + 1] != "="
                line += "e" if ends else "="
        out.append(line)
    return out


def dressing(name, rows, look):
    """The room's decorations (on about one ground cell in five with air above, off the border)
    and the ground fill below it, neither of them solid."""
    h, w = len(rows), len(rows[0])
    seed = sum(map(ord, name))
    decor = []
    for r in range(h):
        line = ""
        for x in range(w):
            below = rows[r + 1][x] if r + 1 < h else "."
            chosen = 0 < x < w - 1 and (x * 7 + r * 3 + seed) % 5 == 0
            line += "d" if chosen and rows[r][x] == "." and below == "#" else "."
        decor.append(line)
    out = []
    if "d" in "".join(decor):
        out.append({"name": "Decorations", "components": [tile_map(decor, {"d": DECOR}), type_view(look, -9)]})
    return out + [ground_fill(w, look)]


def ground_fill(w, look):
    """The rows of ground under a room `w` cells wide."""
    return {"name": "GroundFill", "components": [tile_map(["#" * w] * FILL_DEPTH, {"#": STONE}, (0, -FILL_DEPTH)),
                                                 type_view(look, FILL_ORDER)]}


MARKERS = {"m": (0, False), "r": (1, False), "f": (2, False), "M": (0, True), "R": (1, True), "F": (2, True),
           "g": (0, False), "z": (0, False)}
FROZEN = "z"
GUARD = "g"
# What a marker hands its monster, by kind: alert range and patrol span either side (the
# spawner copies them as they stand); elite markers see further.
SENSES = {0: (6, -3, 3), 1: (10, -2, 2), 2: (8, -4, 4)}
ELITE_ALERT = 3
FIXED_KINDS = {4: 0, 3: 0, 5: 1, 9: 1, 7: 0, 12: 0}  # attackType of each type's fixed monster
# Chest markers of a room's "Treasures" group: randomRate (above 1: always) and pLv (ranks over
# the stage's).
CHESTS = {"c": (1, 0), "C": (2, 0), "K": (2, 1)}
TIMED = "t"
SOLID = "#SW"  # cells a body stands on or bumps into, besides platforms
STANDS = "mrMRxNocCKtdgiIz"  # markers that stand on the cell below (flyers hover where drawn)
ACTOR_CELLS = "dDgGiI~Hz"  # the world actors' cells (actors.py)
PORTAL = "Prefabs/Levels/Portal"
CHEST_LIFT = 0.5  # a chest's origin above the floor it stands on


class PlanError(Exception):
    pass


def cells(rows):
    """{(x, y): char} of a plan, y up from the bottom row."""
    h = len(rows)
    return {(x, h - 1 - r): c for r, row in enumerate(rows) for x, c in enumerate(row)}


def runs(values):
    """Start and end (inclusive) of every run of True in a list."""
    out, start = [], None
    for i, v in enumerate(values + [False]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            out.append((start, i - 1))
            start = None
    return out


def openings(rows):
    """The room's openings by side, read from the air runs on its border."""
    h, w = len(rows), len(rows[0])
    grid = cells(rows)
    air = lambda x, y: grid[(x, y)] not in SOLID  # noqa: E731
    pos = {}
    for side, x in (("FRONT", w - 1), ("BACK", 0)):
        edge = w if side == "FRONT" else 0
        found = [[[edge, y1 + 1], [edge, y0]] for y0, y1 in runs([air(x, y) for y in range(h)])]
        if found:
            pos[side] = found
    for side, y in (("TOP", h - 1), ("DOWN", 0)):
        edge = h if side == "TOP" else 0
        found = [[[x1 + 1, edge], [x0, edge]] for x0, x1 in runs([air(x, y) for x in range(w)])]
        if found:
            pos[side] = found
    return {k: pos[k] for k in ("FRONT", "TOP", "DOWN", "BACK") if k in pos}


def validate(name, tile, rows):
    if not rows or len({len(r) for r in rows}) != 1:
        raise PlanError(f"{name}: rows of different lengths")
    h, w = len(rows), len(rows[0])
    grid = cells(rows)
    for (x, y), c in grid.items():
        if c not in "#SW=.mrfMRFxNocCKt" + ACTOR_CELLS:
            raise PlanError(f"{name}: unknown cell {c!r} at {x},{y}")
        if c in STANDS and (y == 0 or grid[(x, y - 1)] not in SOLID + "="):
            raise PlanError(f"{name}: {c!r} at {x},{y} has nothing to stand on")
        # A body is two cells high: a platform under a low ceiling would trap whoever lands on it.
        if c == "=" and any(grid.get((x, y + dy), ".") in SOLID for dy in (1, 2)):
            raise PlanError(f"{name}: the platform at {x},{y} has no room to stand on it")
    # The measured map spans the whole plan: its corner columns and rows are ground.
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        if grid[(x, y)] != "#":
            raise PlanError(f"{name}: corner {x},{y} must be ground so the room measures {w} x {h}")
    pos = openings(rows)
    for side, ops in pos.items():
        for (ax, ay), (bx, by) in ops:
            if side in ("FRONT", "BACK") and (by != 2 or ay - by not in (4, 6)):
                raise PlanError(f"{name}: {side} opening rows {by}..{ay - 1} are off the grid (row 2, 4 or 6 high)")
            if side in ("TOP", "DOWN") and (ax - bx != 4 or (bx != 10 and tile != 10)):
                raise PlanError(f"{name}: {side} opening columns {bx}..{ax - 1} are off the grid (10 to 13)")
    count = sum(len(ops) for ops in pos.values())
    if count != 1 if tile == 10 else count < (1 if tile in (0, 100) else 2):
        raise PlanError(f"{name}: {count} openings (a cap has one, start and end rooms one or more, others two or more)")
    if tile == 100 and "N" not in "".join(rows):
        raise PlanError(f"{name}: the end room has no exit N")
    portals = "".join(rows).count("o")
    if portals != (1 if tile in (5, 100) else 0):
        raise PlanError(f"{name}: {portals} portals (portal and end rooms have one, other rooms none)")
    text = "".join(rows)
    for door, opener, what in (("D", "d", "switch"), ("G", GUARD, "guard")):
        if (door in text) != (opener in text) or text.count(opener) > 1:
            raise PlanError(f"{name}: a {door} door needs its one {what} {opener!r}, and a {opener!r} its door")
    timed = "".join(rows).count(TIMED)
    if timed > 1 or (timed == 1) != (name in plans.TIMED_CHESTS):
        raise PlanError(f"{name}: {timed} timed chests t for {plans.TIMED_CHESTS.get(name, 'no')} seconds in "
                        "TIMED_CHESTS (one t with its time, or neither)")
    return pos


def tile_map(rows, palette, origin=(0, 0)):
    return {"type": "TileMap", "fields": {"origin": list(origin), "rows": rows, "palette": palette}}


def view(color, order=-10, sheet=SHEET):
    return {"type": "TileMapView", "fields": {"sheet": sheet, "tilePixels": 16, "sortingOrder": order,
                                              "color": color}}


def layer(rows, keep):
    return ["".join(c if c in keep else "." for c in row) for row in rows]


def main_rows(rows):
    """Ground with moss on every cell that has air above it."""
    out = []
    for r, row in enumerate(rows):
        line = ""
        for x, c in enumerate(row):
            if c != "#":
                line += "."
            elif r > 0 and rows[r - 1][x] != "#":
                line += "^"
            else:
                line += "#"
        out.append(line)
    return out


def corridor_and_cover(rows, pos):
    """The corridor cells (just outside each opening, where a neighbour's opening lies) and the
    black cover cells (the opening's own border cells). Both maps also paint cell (0, 0), so that
    the corridor pass, which scans from the lowest painted cell up to the map's size, reaches
    every cell of them."""
    h, w = len(rows), len(rows[0])
    corridor, cover = {(0, 0)}, {(0, 0)}
    for side, ops in pos.items():
        for (ax, ay), (bx, by) in ops:
            if side in ("FRONT", "BACK"):
                inside, outside = (w - 1, w) if side == "FRONT" else (0, -1)
                for y in range(by, ay):
                    cover.add((inside, y))
                    corridor.add((outside, y))
            else:
                inside = (h - 1, h - 2) if side == "TOP" else (0, 1)
                outside = (h, h + 1) if side == "TOP" else (-1, -2)
                for x in range(bx, ax):
                    cover.update((x, y) for y in inside)
                    corridor.update((x, y) for y in outside)
    return corridor, cover


def paint(cellset, char):
    xs = [x for x, _ in cellset]
    ys = [y for _, y in cellset]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    rows = ["".join(char if (x, y) in cellset else "." for x in range(x0, x1 + 1)) for y in range(y1, y0 - 1, -1)]
    return rows, (x0, y0)


# Where each type's end room leads: its rest area (tools/level_rooms/rest_areas.py), whose exit
# goes on to the next stage.
NEXT_STAGE = {"Forest": "Level_0_ResetArea", "Cave": "Level_1_ResetArea", "Ruins": "Level_2_ResetArea",
              "Castle": "Level_3_ResetArea", "Abyss": "Level_4_ResetArea", "Void": "Level_5_ResetArea"}


def template(prefix, name, tile, rows, pos):
    skin = SKINS[prefix]
    h, w = len(rows), len(rows[0])
    grid = cells(rows)
    look = LOOKS[prefix]
    physics = [{"name": "MainTile", "tag": "Ground",
                "components": [tile_map(main_rows(rows), {"^": MOSS, "#": STONE}), type_view(look),
                               {"type": "TileMapCollider"}]}]
    for child, tag, char, tile_id in (("WallTile", "Wall", "W", WALL), ("PlatformTile", "Platform", "=", PLANK),
                                      ("SubMainTile", "Ground", "S", STONE)):
        if char in "".join(rows):
            cells_rows, palette = (platform_rows(rows), {"=": PLANK, "e": EDGE}) if char == "=" else \
                (layer(rows, char), {char: tile_id})
            physics.append({"name": child, "tag": tag,
                            "components": [tile_map(cells_rows, palette), type_view(look),
                                           {"type": "TileMapCollider"}]})
    corridor, cover = corridor_and_cover(rows, pos)
    corridor_rows, corridor_origin = paint(corridor, "c")
    cover_rows, cover_origin = paint(cover, "b")
    children = [
        {"name": "Main(Physics)", "children": physics},
        {"name": "CorridorLayer",
         "children": [{"name": "Corridor", "components": [tile_map(corridor_rows, {"c": STONE}, corridor_origin)]}]},
        {"name": "Blacks", "components": [tile_map(cover_rows, {"b": STONE}, cover_origin), view([0, 0, 0, 1], -11, look["sheet"])]},
        *dressing(name, rows, look),
    ]
    markers, guard = [], None
    for (x, y), c in sorted(grid.items(), key=lambda e: (e[0][0], -e[0][1])):
        if c not in MARKERS and c != "x":
            continue
        if c == "x":
            kind, elite = FIXED_KINDS[skin["fixed"]], False
            fields = {"eid": skin["fixed"], "type": kind, "rank": 0}
        else:
            kind, elite = MARKERS[c]
            fields = {"eid": -1, "type": kind, "rank": (skin["elite"] if elite else skin["ranks"])[kind]}
        alert, low, high = SENSES[kind]
        fields.update({"alertRange": alert + (ELITE_ALERT if elite else 0), "patroMin": low, "patroMax": high,
                       "isFrozen": c == FROZEN})
        marker = {"name": f"Monster_{len(markers) + 1}", "position": [x + 0.5, y + (0.5 if c in "fF" else 0)],
                  "components": [{"type": "Level_MonsterData", "fields": fields}]}
        if x >= w // 2:
            marker["scale"] = [-1, 1, 1]  # faces the way the player comes in
        if c == GUARD:
            guard = marker["name"]
        markers.append(marker)
    if tile == 100 and prefix in BOSS_ARENAS:
        # An arena holds its boss alone: the room's own monsters would strike the player while
        # the entrance takes control away.
        markers = arena_markers(prefix)
    if markers:
        children.append({"name": "Monsters", "children": markers})
    placed = room_actors(grid, guard, look["light"], sheet=look["sheet"])
    if placed:
        children.append({"name": "Actors", "children": placed})
    chests = []
    for (x, y), c in sorted(grid.items(), key=lambda e: (e[0][0], -e[0][1])):
        if c in CHESTS:
            rate, lift = CHESTS[c]
            fields = {"randomRate": rate, **({"pLv": lift} if lift else {})}
            chests.append({"name": f"Chest_{len(chests) + 1}", "position": [x + 0.5, y + CHEST_LIFT],
                           "components": [{"type": "TreasuresEntity", "fields": fields}]})
        elif c == TIMED:
            # Outside the group: the placement would make a second chest of it.
            children.append({"name": "TimedChest", "position": [x + 0.5, y + CHEST_LIFT],
                             "components": [{"type": "TreasuresEntity",
                                             "fields": {"timeChest": plans.TIMED_CHESTS[name]}}]})
    if chests:
        children.append({"name": "Treasures", "children": chests})
    for (x, y), c in sorted(grid.items()):
        if c == "N":
            children.append({"name": "NextStage", "position": [x + 0.5, y],
                             "components": [{"type": "SpriteView",
                                             "fields": {"sprite": "Image/Effects/ExitArch", "sortingOrder": -5}},
                                            {"type": "SCA_NextStage",
                                             "fields": {"disRange": 6, "nextStageNmae": NEXT_STAGE[prefix]}}]})
        elif c == "o":
            # A direct child of its room: the warp list names a portal by its room's neighbours.
            children.append(portal([x + 0.5, y]))
    if tile == 100 and prefix in BOSS_ARENAS:
        children.append(boss_arena(prefix, h))
    kind = {0: "start room", 4: "elite room", 5: "portal room", 10: "cap", 100: "end room"}.get(tile, "room")
    return {"about": f"Generated from tools/level_rooms/plans.py ({kind}, {w} x {h} cells); edit the plan, "
                     "not this file.",
            "name": name, "components": author_tools(), "children": children}


def author_tools():
    """The room author's marker, which removes itself when the stage starts."""
    return [{"type": "Tools_TerrainOBJ"}]


# The boss arenas of the end rooms (x, y in the room's cells, floor top at y 2): a story trigger
# just inside the entrance, its named places, the bars "BOSS_Door" between the boss and the exit
# N, so the way on opens once the boss is dead. The Cave's twins (1021, 1022) stand frozen in the
# arena from the start; the others come with their entrance.
BOSS_ARENAS = {"Forest": ("FAST_BOSS_1", 1011), "Cave": ("FAST_BOSS_2", 1021), "Ruins": ("FAST_BOSS_3", 1031)}
ARENA_TRIGGER = (3, 2, 2, 5)  # x, y, width, height of the trigger's box
ARENA_PLACES = {"PlayerPos": (6, 2), "CameraPos": (10, 4.5), "BossPos": (12, 2), "BOSS_Pos": (12, 2)}
ARENA_DOOR_X = 14
TWINS = ((1021, 11), (1022, 13))
KING_SPRITE = "Image/Characters/SkeletonKing/Stand_0"


def boss_arena(prefix, height):
    flag, boss_eid = BOSS_ARENAS[prefix]
    tx, ty, tw, th = ARENA_TRIGGER
    places = [{"name": name, "position": [x + 0.5 - tx, y - ty]} for name, (x, y) in ARENA_PLACES.items()]
    if flag == "FAST_BOSS_3":
        bx, by = ARENA_PLACES["BOSS_Pos"]
        # The king shows where he will stand until the warp effect brings him in.
        places += [{"template": "Prefabs/Effects/SEF_WarpDown_D", "name": "SEF_WarpDown_D", "active": False,
                    "position": [bx + 0.5 - tx, by - ty]},
                   {"name": "BOSS_Anime", "position": [bx + 0.5 - tx, by - ty], "scale": [-1, 1, 1],
                    "components": [{"type": "SpriteView", "fields": {"sprite": KING_SPRITE, "sortingOrder": -3,
                                                                     "color": [0.6, 0.5, 0.8, 0.8]}}]}]
    trigger = {"name": f"Story_{flag}", "position": [tx, ty],
               "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [tw, th],
                                                                 "offset": [tw / 2, th / 2]}},
                              {"type": "Event_StoryTrige", "fields": {"flagName": flag}}],
               "children": places}
    door = actors.boss_door("BOSS_Door", ARENA_DOOR_X, 2, boss_eid, height - 4)
    door["active"] = False
    return {"name": "BossArena", "children": [trigger, door]}


def arena_markers(prefix):
    """The monster markers an arena stands from the start: the Cave's frozen twins."""
    if BOSS_ARENAS[prefix][0] != "FAST_BOSS_2":
        return []
    alert, low, high = SENSES[0]
    return [{"name": f"Twin_{eid}", "position": [x + 0.5, 2], "scale": [-1, 1, 1],
             "components": [{"type": "Level_MonsterData",
                             "fields": {"eid": eid, "type": 0, "rank": 0, "alertRange": alert, "patroMin": low,
                                        "patroMax": high, "isFrozen": True}}]} for eid, x in TWINS]


def column_runs(grid, char):
    """[(x, y0, y1)] of every vertical run of `char` cells."""
    found = []
    for x in sorted({x for (x, _), c in grid.items() if c == char}):
        ys = [y for (cx, y), c in grid.items() if cx == x and c == char]
        found += [(x, y0, y1) for y0, y1 in runs([y in ys for y in range(max(ys) + 1)])]
    return found


def row_runs(grid, char):
    """[(y, x0, x1)] of every horizontal run of `char` cells."""
    found = []
    for y in sorted({y for (_, y), c in grid.items() if c == char}):
        xs = [x for (x, cy), c in grid.items() if cy == y and c == char]
        found += [(y, x0, x1) for x0, x1 in runs([x in xs for x in range(max(xs) + 1)])]
    return found


def room_actors(grid, guard, tint, root="", sheet=SHEET):
    """The world actors a plan draws (actors.py), standing under the room's "Actors"; `root` is
    the room's path below the object its references start from ("" for a room template); a
    hidden passage's cover takes the tile `sheet`."""
    out = []
    for i, (x, y0, y1) in enumerate(column_runs(grid, "D")):
        out.append(actors.door(f"SwitchDoor_{i + 1}", x, y0, y1 - y0 + 1, watched=False))
    for i, (x, y0, y1) in enumerate(column_runs(grid, "G")):
        out.append(actors.door(f"GuardDoor_{i + 1}", x, y0, y1 - y0 + 1, guard=guard))
    for (x, y), c in sorted(grid.items()):
        if c == "d":
            out.append(actors.switch("DoorSwitch", x, y, root + "Actors/SwitchDoor_1"))
    for i, (y, x0, x1) in enumerate(row_runs(grid, "~")):
        out.append(actors.fog(f"DarkFog_{i + 1}", x0, x1, y, y))
    hidden = [p for p, c in grid.items() if c == "H"]
    if hidden:
        x0, x1 = min(x for x, _ in hidden), max(x for x, _ in hidden)
        y0, y1 = min(y for _, y in hidden), max(y for _, y in hidden)
        cover = ["#" * (x1 - x0 + 1)] * (y1 - y0 + 1)
        out.append(actors.hide_area("HideArea", x0, x1, y0, y1, cover, (x0, y0), tint, root + "Actors/", sheet))
    n = 0
    for (x, y), c in sorted(grid.items()):
        if c in "iI":
            n += 1
            out.append(actors.needles(f"Needles_{n}", x, y, ground=c == "I"))
    return out


def portal(position):
    """A warp portal standing at `position` in its room."""
    return {"template": PORTAL, "name": "Portal", "position": position}


# Where the player starts in every stage scene: on the floor of the start room, which the
# generator puts at the origin.
PLAYER_START = [4, 2.5]
# Where the start-of-run talent puts its treasures in the first stage: ahead of the player, over
# the start room's floor (every start room is clear there), from where they fall onto it.
START_ITEMS = [[7, 3.5], [9, 3.5], [11, 3.5]]


def battle_scaffold(start, extra=()):
    """The HUD's canvas, the battle objects with the player at `start` (and `extra` objects after
    the characters) and the game manager, as every battle stage has them."""
    return [
        {"name": "Canvas", "components": [
            {"type": "UiRect"},
            {"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}}]},
        {"name": "BattleObjects", "children": [
            {"name": "Coins"},
            {"name": "Treasures"},
            {"name": "Characters", "children": [
                {"name": "Team1", "children": [{"template": "Prefabs/Characters/PlayerChar", "name": "PlayerChar",
                                                "position": start}]},
                {"name": "Team2"}]},
            *extra]},
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"managerType": 0}}]},
    ]


def stage_camera(start, backdrop=None):
    """The stage camera over the player's start, following the player; with a `backdrop` colour a
    flat backdrop rides behind it (scenes with a parallax background, backgrounds.py, pass none)."""
    camera = {"name": "Main Camera", "position": [start[0], start[1], -10],
              "components": [
                  {"type": "Camera", "fields": {"orthographicSize": 7, "backgroundColor": [0.06, 0.06, 0.1]}},
                  {"type": "SoundListener"},
                  {"type": "CameraController", "fields": {"distance": 1.5}},
                  {"type": "ScreenEffects"}]}
    if backdrop is not None:
        camera["children"] = [
            {"name": "Backdrop", "position": [0, 0, 10],
             "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/Backdrop",
                                                              "sortingOrder": -100, "color": backdrop}}]}]
    return camera


def stage_scene(index, catalogue):
    return {
        "about": f"Stage {index} of a run: the level generator grows the stage under Terrain from the rooms of "
                 f"{catalogue} and places their monsters under Team2; the battle manager sets up the player, "
                 "who starts on the start room's floor. Generated by tools/level_rooms.",
        "objects": [
            stage_camera(PLAYER_START),
            backgrounds.background(index - 1),
            backgrounds.props((0, PLAYER_START[1] - 0.5), index - 1),
            {"name": "Terrain"},
            *([{"name": "StartItems", "children": [{"name": f"Place_{i + 1}", "position": p}
                                                   for i, p in enumerate(START_ITEMS)]}] if index == 1 else []),
            *battle_scaffold(PLAYER_START),
        ],
    }


def write_or_check_scene(tool, path, text, args, source, matches):
    """The main of a tool that writes one scene file: with --check it fails when the file differs
    from `text` and prints `matches` otherwise; with no arguments it replaces the file whole."""
    if args == ["--check"]:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit(f"{tool}: {os.path.relpath(path, os.path.dirname(ASSETS))} differs from {source}")
        print(f"{tool}: {matches}")
        return
    if args:
        raise SystemExit(f"usage: {tool}.py [--check]")
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", newline="\n", delete=False,
                                     dir=os.path.dirname(path)) as f:
        f.write(text)
    os.replace(f.name, path)
    print(f"{tool}: wrote {path}")


def dump(value, indent=0):
    """JSON with one key or list item a line, but lists of numbers on one line and objects that
    fit on one line kept whole, like the hand-made templates."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    pad = "  " * (indent + 1)
    if isinstance(value, list) and all(isinstance(v, (int, float)) for v in value):
        return flat
    if not isinstance(value, (list, dict)) or (len(flat) + 2 * indent <= 100 and "rows" not in flat):
        return flat
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 1) for v in value) + "\n" + "  " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"


def build():
    """{relative path: text} of every file the plans make."""
    files = {}
    for prefix, catalogue in plans.TYPES:
        entries = []
        for name, tile, rows in plans.rooms_of(prefix):
            pos = validate(name, tile, rows)
            entries.append({"name": name, "size": [len(rows[0]), len(rows)], "pos": pos})
            text = dump(template(prefix, name, tile, rows, pos))
            files[f"Prefabs/Levels/{catalogue}/{name}.json"] = text + "\n"
        body = ",\n".join("  " + json.dumps(e, separators=(", ", ": ")) for e in entries)
        files[f"Config/Level/{catalogue}.json"] = "[\n" + body + "\n]\n"
        index = [c for _, c in plans.TYPES].index(catalogue) + 1
        scene = dump(stage_scene(index, catalogue))
        files[f"Scenes/Level_{index}.json"] = scene + "\n"
    for rel, node in {**actors.templates(), **actors.clips()}.items():
        files[rel] = dump(node) + "\n"
    return files


def write(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def generated_dirs():
    return [f"Prefabs/Levels/{c}" for _, c in plans.TYPES] + ["Config/Level", "Prefabs/Levels/Actors"]


def main():
    args = sys.argv[1:]
    try:
        files = build()
    except PlanError as e:
        raise SystemExit(f"level_rooms: {e}")
    if args[:1] == ["--simulate"]:
        import simulate
        ok = simulate.main(ASSETS, int(args[1]) if len(args) > 1 else 1000)
        sys.exit(0 if ok else 1)
    if args == ["--check"]:
        stale = []
        with tempfile.TemporaryDirectory() as out:
            write(out, files)
            for rel in files:
                mine = os.path.join(ASSETS, rel)
                if not os.path.exists(mine) or not filecmp.cmp(os.path.join(out, rel), mine, shallow=False):
                    stale.append(rel)
        extra = [os.path.join(d, f) for d in generated_dirs() if os.path.isdir(os.path.join(ASSETS, d))
                 for f in os.listdir(os.path.join(ASSETS, d)) if os.path.join(d, f) not in files]
        if stale or extra:
            print("level_rooms: assets differ from the plans (run tools/level_rooms/gen_rooms.py): "
                  + ", ".join(stale + [f"{e} (no plan)" for e in extra]))
            sys.exit(1)
        import check_rooms
        problems = check_rooms.check(ASSETS)
        for p in problems:
            print("level_rooms:", p)
        if problems:
            sys.exit(1)
        print(f"level_rooms: {len(files)} files match the plans; catalogues and templates check out")
        return
    if args:
        raise SystemExit("usage: gen_rooms.py [--check | --simulate N]")
    write(ASSETS, files)
    print(f"level_rooms: wrote {len(files)} files under {ASSETS}")


if __name__ == "__main__":
    main()
