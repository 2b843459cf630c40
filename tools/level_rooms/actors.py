"""The world actors the room plans and the tutorial place: doors and their floor switches, guarded
doors, dark fog pits, hidden passages under a covering layer, needle traps and the frozen-monster
box. Each function returns one object node (positions in the room's cells, the cell's lower left
corner at x, y); templates() gives the named templates under assets/Prefabs/Levels/Actors and
the frozen monster's pooled pieces.
"""

ROOM_HEIGHT = 8  # a door closes a room's whole inner height, floor to ceiling
COVER_ORDER = 30  # the covering layer of a hidden passage draws over the characters
SHEET = "Image/Stage/Tiles"


def door(name, x, y, height=ROOM_HEIGHT, guard=None, watched=True):
    """Bars from the floor cell (x, y) up `height` cells: "Close" is solid, "Open" a stub. A door
    opened by a switch carries no SCA_Door; a guarded one names its guard's marker."""
    components = []
    if watched:
        components.append({"type": "SCA_Door", "fields": {"guardMarker": guard} if guard else {}})
    node = {"name": name, "position": [x + 0.5, y], "children": [
        {"name": "Close", "tag": "Wall",
         "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/DoorBars", "sortingOrder": -8}},
                        {"type": "BoxCollider", "fields": {"size": [1, height], "offset": [0, height / 2]}}],
         "scale": [1, height / ROOM_HEIGHT, 1]},
        {"name": "Open", "active": False,
         "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/DoorStub", "sortingOrder": -8}}]},
    ]}
    if components:
        node["components"] = components
    return node


def switch(name, x, y, door_ref):
    """A floor switch on the cell (x, y) that opens the door object at `door_ref` (a path from the
    root of the room or scene object it stands in)."""
    return {"name": name, "position": [x + 0.5, y],
            "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/Switch", "sortingOrder": -6}},
                           {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.9, 0.6], "offset": [0, 0.3]}},
                           {"type": "ClipPlayer", "fields": {"clips": ["Anim/Levels/DoorSwitchDown"],
                                                             "playOnEnable": False}},
                           {"type": "SCA_DoorSwitch", "fields": {"door": {"ref": door_ref}}}]}


def fog(name, x0, x1, y0, y1):
    """Dark fog over the pit cells x0..x1, y0..y1 (inclusive). Its trigger stays inside the pit,
    a little short of its walls and of the floor's surface, so only a body that drops in meets it
    and the edge it fell from is where it stood last."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    return {"name": name, "position": [(x0 + x1 + 1) / 2, y0],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [w - 0.3, h - 0.2],
                                                              "offset": [0, (h - 0.2) / 2]}},
                           {"type": "SCA_DarkFog"}],
            "children": [{"name": "Mist", "scale": [w / 4, (h + 1) / 2, 1],
                          "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/DarkFog",
                                                                          "sortingOrder": 6}}]}]}


def hide_area(name, x0, x1, y0, y1, cover_rows, cover_origin, tint, path="", sheet=SHEET):
    """A hidden passage over the cells x0..x1, y0..y1: the area's box, and the covering tile
    layer "Cover" (rows from `cover_origin`, in room cells) that dims while the player is inside.
    `path` is where the area stands below the root of its room or scene object ("Actors/")."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    cx, cy = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
    return {"name": name, "position": [cx, cy],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [w, h]}},
                           {"type": "SCA_HideArea", "fields": {"target": {"ref": path + name + "/Cover"}}}],
            "children": [
                {"name": "Cover", "position": [-cx, -cy],
                 "components": [{"type": "TileMap", "fields": {"origin": list(cover_origin), "rows": cover_rows,
                                                               "palette": {"#": 3}}},
                                {"type": "TileMapView", "fields": {"sheet": sheet, "tilePixels": 16,
                                                                   "sortingOrder": COVER_ORDER, "color": tint}}]},
                {"name": "Entrance", "position": [x0 - cx + 0.5, y0 - cy], "components": [{"type": "SCA_HideDoor"}]}]}


def needles(name, x, y, width=1, ground=False):
    """Needles along `width` cells from (x, y), on the floor below; `ground` hurts only those standing."""
    return {"name": name, "position": [x + width / 2, y],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [width - 0.1, 0.5],
                                                              "offset": [0, 0.25]}},
                           {"type": "Traps_Needling", "fields": {"isGround": ground}}],
            "children": [{"name": "Spikes", "scale": [width, 1, 1],
                          "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/Needles",
                                                                          "sortingOrder": 4}}]}]}


def boss_door(name, x, y, boss_eid, height=ROOM_HEIGHT):
    """The bars of a boss arena, opened once its boss (`boss_eid`) is dead or after 20 s unfound."""
    return {"name": name, "position": [x + 0.5, y], "tag": "Wall",
            "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/DoorBars", "sortingOrder": -8,
                                                             "color": [1, 0.7, 0.7, 1]}},
                           {"type": "BoxCollider", "fields": {"size": [1, height], "offset": [0, height / 2]}},
                           {"type": "SCA_BOSS_Door", "fields": {"bossEid": boss_eid}}],
            "scale": [1, height / ROOM_HEIGHT, 1]}


def templates():
    """{relative path under assets: node} of the actors' templates."""
    about = {
        "Door": "A door that opens when the character it watches dies: the bars \"Close\" block the way, \"Open\" "
                "shows once it opened.",
        "DoorSwitch": "A floor switch; a scene sets the door it opens (an object with \"Close\" and \"Open\").",
        "BOSS_Door": "The bars of a boss arena: shut until its bosses are dead, or 20 s when no boss is found.",
        "DarkFog": "Dark fog over a pit two cells wide: the player falling in loses a tenth of the health and is put "
                   "back where they last stood.",
        "HideArea": "A hidden passage four cells wide and three high under its covering layer, which dims while the "
                    "player is inside.",
        "Traps_Needling": "Needles a cell wide that hurt the player's side and push it away.",
    }
    nodes = {
        "Door": door("Door", -0.5, 0),
        "DoorSwitch": switch("DoorSwitch", -0.5, 0, "Door"),
        "BOSS_Door": boss_door("BOSS_Door", -0.5, 0, 0),
        "DarkFog": fog("DarkFog", -1, 0, 0, 1),
        "HideArea": hide_area("HideArea", -2, 1, -1, 1, ["####"] * 3, (-2, -1), [1, 1, 1, 1]),
        "Traps_Needling": needles("Traps_Needling", -0.5, 0),
    }
    out = {}
    for name, node in nodes.items():
        # The switch template has no door of its own to name.
        if name == "DoorSwitch":
            node["components"][-1] = {"type": "SCA_DoorSwitch"}
        node["position"] = [0, 0]
        if name == "HideArea":
            node["components"][1]["fields"]["target"]["ref"] = "Cover"
        out[f"Prefabs/Levels/Actors/{name}.json"] = {"about": about[name], **node}
    out["Prefabs/Effects/EFT_Frozen.json"] = {
        "about": "The ice round a frozen monster; \"EFT_Frozen_Down\" breaks it when the monster is freed.",
        "name": "EFT_Frozen",
        "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Stage/Ice", "sortingOrder": 12}},
                       {"type": "ClipPlayer", "fields": {"clips": ["Anim/Effects/EFT_Frozen_Down"],
                                                         "playOnEnable": False}}]}
    out["Prefabs/Levels/Actors/FrozenMonsterEventBox.json"] = {
        "about": "The trigger on a frozen monster: while the player is inside, F or \"Interactive\" breaks the ice "
                 "once the demon-blood gauge is full.",
        "name": "FrozenMonsterEventBox",
        "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 2.5], "offset": [0, 1.25]}},
                       {"type": "FrozenMonsterEventBox"}]}
    return out


def clips():
    """{relative path under assets: clip} of the actors' animations."""
    return {
        "Anim/Levels/DoorSwitchDown.json": {
            "about": "A floor switch sinks as it is pressed.", "length": 0.15, "loop": False,
            "tracks": [{"property": "scale.y", "keys": [[0, 1], [0.15, 0.4]]}]},
        "Anim/Effects/EFT_Frozen_Down.json": {
            "about": "The ice round a freed monster swells and fades.", "length": 1.4, "loop": False,
            "tracks": [{"property": "color.a", "keys": [[0, 1], [1.0, 0.8], [1.4, 0]]},
                       {"property": "scale.x", "keys": [[0, 1], [1.4, 1.3]]}]},
    }
