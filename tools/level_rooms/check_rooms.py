"""Checks the generated stages' content as the game will read it from assets/: the catalogues,
the room templates, the tables they name and the battle scenes. Needs no generator."""
import json
import math
import os

SIDES = ("FRONT", "TOP", "DOWN", "BACK")
OPPOSITE = {"FRONT": "BACK", "BACK": "FRONT", "TOP": "DOWN", "DOWN": "TOP"}
COLLIDING = ("MainTile", "WallTile", "SubMainTile")  # the maps a body cannot pass


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    return None


def component(obj, kind):
    for c in (obj or {}).get("components", []):
        if c.get("type") == kind:
            return c.get("fields", {})
    return None


def painted(tile_map):
    """The painted cells of a TileMap's fields, as the engine reads its rows."""
    rows, ox, oy = tile_map.get("rows", []), *tile_map.get("origin", [0, 0])
    palette = tile_map.get("palette", {})
    out = set()
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch not in ". " and ch in palette:
                out.add((ox + c, oy + len(rows) - 1 - r))
    return out


def measure(cells):
    """The generator's measure of a map: from the lowest painted cell up to the map's size."""
    if not cells:
        return None
    x0, y0 = min(x for x, _ in cells), min(y for _, y in cells)
    sx, sy = max(x for x, _ in cells) - x0 + 1, max(y for _, y in cells) - y0 + 1
    seen = [(x, y) for x, y in cells if x < sx and y < sy]
    if not seen:
        return None
    mx, my = min(x for x, _ in seen), min(y for _, y in seen)
    return (mx, my), (max(x for x, _ in seen) - mx + 1, max(y for _, y in seen) - my + 1)


def extent(side, opening):
    (ax, ay), (bx, by) = opening
    return ay - by if side in ("FRONT", "BACK") else ax - bx


def opening_cells(side, opening, w, h):
    (ax, ay), (bx, by) = opening
    if side in ("FRONT", "BACK"):
        x = w - 1 if side == "FRONT" else 0
        return [(x, y) for y in range(int(by), int(ay))]
    y = h - 1 if side == "TOP" else 0
    return [(x, y) for x in range(int(bx), int(ax))]


def templates_by_name(assets):
    names = {}
    for root, _dirs, files in os.walk(os.path.join(assets, "Prefabs")):
        for f in files:
            if f.endswith(".json"):
                names[f[:-5].lower()] = os.path.join(root, f)
    return names


def player_position(scene):
    def walk(objs):
        for o in objs:
            if o.get("name") == "PlayerChar":
                return o.get("position")
            found = walk(o.get("children", []))
            if found:
                return found
        return None
    return walk(scene.get("objects", []))


def check_room(problems, prefix, entry, path, tile):
    name, (w, h) = entry["name"], entry["size"]
    room = load(path)
    if room.get("name") != name:
        problems.append(f"{prefix}: the template's root is named {room.get('name')!r}")
    physics = child(room, "Main(Physics)")
    main = component(child(physics, "MainTile"), "TileMap") if physics else None
    if main is None:
        problems.append(f"{prefix}: no \"Main(Physics)/MainTile\" tile map to measure")
        return None
    m = measure(painted(main))
    if m is None or m[0] != (0, 0) or m[1] != (w, h):
        problems.append(f"{prefix}: \"Main(Physics)\" measures {m} (min, size), not (0, 0) and {w} x {h}")
    sub = component(child(physics, "SubMainTile"), "TileMap")
    if sub is not None:
        ms = measure(painted(sub))
        if ms and (ms[1][0] + ms[0][0] > w or ms[1][1] + ms[0][1] > h):
            problems.append(f"{prefix}: \"SubMainTile\" widens the measured room past {w} x {h}")
    solid = set()
    for layer in COLLIDING:
        fields = component(child(physics, layer), "TileMap")
        if fields:
            solid |= painted(fields)
    for side in SIDES:
        for opening in entry["pos"].get(side, []):
            if any(c in solid for c in opening_cells(side, opening, w, h)):
                problems.append(f"{prefix}: the {side} opening {opening} is walled in the template")
    if tile == 100 and child(room, "NextStage") is None:
        problems.append(f"{prefix}: the end room has no child \"NextStage\"")
    if child(room, "CorridorLayer") is not None and component(child(child(room, "CorridorLayer"), "Corridor"),
                                                             "TileMap") is None:
        problems.append(f"{prefix}: \"CorridorLayer\" without a \"Corridor\" tile map")
    markers = []
    for marker in (child(room, "Monsters") or {}).get("children", []):
        fields = component(marker, "Level_MonsterData")
        if fields is None:
            problems.append(f"{prefix}: monster marker {marker.get('name')} has no Level_MonsterData")
        else:
            # The spawner copies these to the monster as they stand; the -1 defaults would leave
            # it blind and rooted.
            if not (fields.get("alertRange", -1) > 0 and fields.get("patroMin", -1) < fields.get("patroMax", -1)):
                problems.append(f"{prefix}|{marker.get('name')}: needs an alertRange above 0 and patroMin below "
                                "patroMax")
            markers.append((marker.get("name"), fields))
    for marker in (child(room, "Treasures") or {}).get("children", []):
        fields = component(marker, "TreasuresEntity")
        if fields is None:
            problems.append(f"{prefix}: chest marker {marker.get('name')} has no TreasuresEntity")
        elif fields.get("timeChest", 0) != 0:
            # The placement makes a chest of it and so does its own delay: two chests.
            problems.append(f"{prefix}|{marker.get('name')}: a timed chest inside \"Treasures\" becomes two chests; "
                            "it belongs outside the group")
    check_actors(problems, prefix, room, entry, solid, w, h)
    return {"solid": solid, "markers": markers}


def resolve(root, path):
    node = root
    for part in path.split("/"):
        node = child(node, part)
        if node is None:
            return None
    return node


def check_actors(problems, prefix, room, entry, solid, w, h):
    """The world actors under "Actors": every switch names a door with "Close" and "Open" and stands
    on its own cell (its uid is its place), a cell to stand on lies beside every fog pit, and the
    openings stay joined with every door shut, so no shut door is the only way on."""
    acts = (child(room, "Actors") or {}).get("children", [])
    places, shut = set(), set()
    for a in acts:
        x, y = (a.get("position") or [0, 0])[:2]
        sw = component(a, "SCA_DoorSwitch")
        if sw is not None:
            door = resolve(room, (sw.get("door") or {}).get("ref", ""))
            if door is None or child(door, "Close") is None or child(door, "Open") is None:
                problems.append(f"{prefix}|{a.get('name')}: the switch's door is missing or has no \"Close\" and \"Open\"")
            if (x, y) in places:
                problems.append(f"{prefix}|{a.get('name')}: two switches on one place share a uid")
            places.add((x, y))
        close = child(a, "Close")
        box = component(close, "BoxCollider") if close else None
        if box is not None:
            bh = box.get("size", [1, 1])[1]
            shut.update((math.floor(x), int(y) + dy) for dy in range(int(round(bh))))
        if component(a, "SCA_DarkFog") is not None:
            bw = component(a, "BoxCollider").get("size", [1, 1])[0]
            left, right = math.floor(x - bw / 2) - 1, math.floor(x + bw / 2) + 1
            floor = int(y) - 1 if int(y) > 0 else 0
            if (left, int(y)) not in solid and (right, int(y)) not in solid and \
                    (left, floor + 1) not in solid and (right, floor + 1) not in solid:
                problems.append(f"{prefix}|{a.get('name')}: no cell to stand on beside the fog pit")
    if not shut:
        return
    blocked = solid | shut
    starts = [c for side in SIDES for o in entry["pos"].get(side, []) for c in opening_cells(side, o, w, h)]
    if not starts:
        return
    seen, todo = {starts[0]}, [starts[0]]
    while todo:
        cx, cy = todo.pop()
        for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
            if 0 <= nx < w and 0 <= ny < h and (nx, ny) not in blocked and (nx, ny) not in seen:
                seen.add((nx, ny))
                todo.append((nx, ny))
    if any(c not in seen for c in starts):
        problems.append(f"{prefix}: a shut door is the only way between its openings")


def monster_candidates(enemies, fields, scene_type):
    eid = fields.get("eid", -1)
    if eid != -1:
        return [eid] if str(eid) in enemies else []
    return [int(k) for k, row in enemies.items()
            if row["attackType"] == fields.get("type", 0) and row["rank"] == fields.get("rank", 0)
            and row["isRandom"] and scene_type in row["secneType"]]


def check(assets):
    problems = []
    scenes = load(os.path.join(assets, "Config/Scenes.json"))
    levels = load(os.path.join(assets, "Config/Levels.json"))
    enemies = load(os.path.join(assets, "Config/Char/EnemyData.json"))
    templates = templates_by_name(assets)
    drawable = {4}  # what a marker without a fitting monster spawns
    checked = {}
    for scene_name, row in scenes.items():
        if row["maxCount"] < 1:
            continue
        where = f"scene {scene_name}"
        if not row["typeName"]:
            problems.append(f"{where}: generated (maxCount {row['maxCount']}) without a catalogue")
            continue
        scene_path = os.path.join(assets, "Scenes", scene_name + ".json")
        if not os.path.exists(scene_path):
            problems.append(f"{where}: no scene file")
            continue
        scene = load(scene_path)
        if not any(o.get("name") == "Terrain" for o in scene.get("objects", [])):
            problems.append(f"{where}: no \"Terrain\" to build the stage under")
        player = player_position(scene)
        catalogue = row["typeName"]
        if catalogue not in checked:
            checked[catalogue] = check_catalogue(problems, assets, catalogue, levels, templates)
        rooms = checked[catalogue]
        if rooms is None:
            continue
        for name, (tile, info) in rooms.items():
            if info is None:
                continue
            if tile == 0:
                if not player:
                    problems.append(f"{where}: no PlayerChar position to check the start rooms against")
                else:
                    x, y = math.floor(player[0]), math.floor(player[1])
                    if (x, y) in info["solid"] or (x, y - 1) not in info["solid"]:
                        problems.append(f"{where}: the start room {name} has no floor under the player at {player}")
            for marker, fields in info["markers"]:
                ids = monster_candidates(enemies, fields, row["typeId"])
                if not ids:
                    problems.append(f"{where}: {name}|{marker} matches no monster ({fields})")
                drawable.update(ids)
    for eid in sorted(drawable):
        row = enemies.get(str(eid))
        if row is None or row["template"].lower() not in templates:
            problems.append(f"monster {eid}: no template {row['template'] if row else '(no row)'}")
    return problems


def check_catalogue(problems, assets, catalogue, levels, templates):
    path = os.path.join(assets, "Config/Level", catalogue + ".json")
    try:
        entries = load(path)
    except (OSError, ValueError) as e:
        problems.append(f"{catalogue}: the catalogue does not parse: {e}")
        return None
    if not isinstance(entries, list):
        problems.append(f"{catalogue}: the catalogue is not a JSON array")
        return None
    rooms, kinds, openings, caps = {}, {}, set(), set()
    for i, entry in enumerate(entries):
        prefix = f"{catalogue}[{i}]"
        ok = (isinstance(entry, dict) and isinstance(entry.get("name"), str) and isinstance(entry.get("pos"), dict)
              and isinstance(entry.get("size"), list) and len(entry["size"]) == 2
              and all(isinstance(v, (int, float)) for v in entry["size"]))
        if not ok:
            problems.append(f"{prefix}: needs \"name\", \"size\" [w, h] and \"pos\"")
            continue
        name = entry["name"]
        prefix = f"{catalogue}/{name}"
        if name in rooms:
            problems.append(f"{prefix}: listed twice")
        for side, ops in entry["pos"].items():
            if side not in SIDES or not isinstance(ops, list) or not all(
                    isinstance(o, list) and len(o) == 2 and all(isinstance(p, list) and len(p) == 2 for p in o)
                    for o in ops):
                problems.append(f"{prefix}: bad openings under {side!r}")
                entry["pos"] = {}
                break
        level = levels.get(name)
        if level is None:
            problems.append(f"{prefix}: no Levels row")
            continue
        tile = level["tileType"]
        kinds[tile] = kinds.get(tile, 0) + 1
        for side, ops in entry["pos"].items():
            for o in ops:
                (caps if tile == 10 else openings).add((side, extent(side, o)))
        template = os.path.join(assets, "Prefabs/Levels", catalogue, name + ".json")
        if not os.path.exists(template) or templates.get(name.lower()) != template:
            problems.append(f"{prefix}: no template at Prefabs/Levels/{catalogue}/{name}")
            rooms[name] = (tile, None)
            continue
        rooms[name] = (tile, check_room(problems, prefix, entry, template, tile))
    for tile, what in ((0, "start room"), (100, "end room"), (4, "elite room")):
        if not kinds.get(tile):
            problems.append(f"{catalogue}: no {what}")
    for side, ext in sorted(openings):
        if (OPPOSITE[side], ext) not in caps:
            problems.append(f"{catalogue}: no cap closes a {side} opening {ext} wide")
    return rooms
