#!/usr/bin/env python3
"""Writes the hand-made battle scenes between the generated stages from the drawn layouts below:
the rest areas "Level_0_ResetArea" to "Level_5_ResetArea", where a run rests after each stage's
end room, the hub "Level_Chaos_ResetArea", where a run with a carried treasure starts, and the
last stage "Level_Chaos". Each rest area is one room with the shop keeper behind his counter of
goods, the shop-refresh altar and the exit; one layout, reskinned per stage type. The last stage
is a hall of monsters, the boss arena and the fusion grail that ends a cycle.

Every scene is a row of SCENES: its name, its layout (a row of LAYOUTS: the room's name, its plan
and what stands in it), its skin and where its exit leads. Another hand-made stage is one more
layout with its own plan and pieces, and one more row.

Run after changing a layout: python3 tools/level_rooms/rest_areas.py
With --check it writes nothing and fails when a scene differs from what its layout makes or when
the walk-and-jump search cannot get the player from the start to each piece the layout names.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(__file__))
import actors  # noqa: E402
import backgrounds  # noqa: E402
import gen_rooms  # noqa: E402
import simulate  # noqa: E402

# '#' ground, '.' air, 'P' the player's feet at the start, 'g' a goods position on the counter
# (left to right), 'K' the keeper, drawn in the row above the floor to say he stands behind the
# counter (it spans him and the goods, a unit beyond either end), 'A' the shop-refresh altar,
# 'N' the exit. The keeper stands clear of the goods, so their prices never cover him. The people:
# 's' the assistant, 'r' the priest, 'w' the mage, 'm' the soul merchant with 'i' where his
# rewards appear (outside his reach and beyond their tips' reach of him) and 'b' his lantern.
REST_PLAN = [
    "##############################################################",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#........K...................................................#",
    "#..P...s...g.g.g.g.g.........A....r....w....m...i..b.....N...#",
    "##############################################################",
    "##############################################################",
]

# The hub: the rest area's room with the difficulty statue 'S', the bookcase 'C' and the bag
# grail 'B' near the start (where every later run starts), then the shop, the altar, the priest
# and the mage.
HUB_PLAN = [
    "##############################################################",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#............................................................#",
    "#....................K.......................................#",
    "#..P.....C...B...S......g.g.g.g.g...........A....r...w....N..#",
    "##############################################################",
    "##############################################################",
]

# The last stage, after the last rest area: 'P' the start, a hall with monsters ('m' melee, 'r'
# ranged, as in the stage rooms), the arena under its one-way platforms '=', with 'X' where its
# boss will stand and 'd' the door that shuts it (see last_boss_arena), and past it, by the far
# wall, the fusion grail 'G'. No exit: the grail ends the cycle.
CHAOS_PLAN = [
    "##########################################################################################",
    "#........................................................................................#",
    "#........................................................................................#",
    "#........................................................................................#",
    "#........................................................................................#",
    "#........................................................................................#",
    "#........................................................................................#",
    "#...........................................=======.........=======......................#",
    "#........................................................................................#",
    "#........................................................................................#",
    "#..P............m...........r.........m..................X................d............G.#",
    "##########################################################################################",
    "##########################################################################################",
]

# Jump and reach the search allows, as for the tutorial.
RISE, REACH = 3, 4

# The pieces' pictures (tools/rest_art) and their size in units.
KEEPER_SPRITE = "Image/Stage/Rest/Keeper"
COUNTER_SPRITE = "Image/Stage/Rest/Counter"
COUNTER_WIDTH = 10  # the counter picture's width; it is stretched to span the goods
ALTAR_SPRITE = "Image/Stage/Rest/Altar"
ALTAR_LIFT = 1  # the altar's centre above the floor: its prompt shows one unit below, on the floor
PRICE_LIFT = 1.45  # its price label over the centre
GOODS_LIFT = 0.1  # goods come down onto the floor in front of the counter
# A player stopped against the far wall, 3.4 units past the exit, still reaches it.
EXIT_REACH = 3.5
# The goods' tips open within 1.25 units, the altar's prompt within 1.5 and the exit's within
# EXIT_REACH: apart by more than both, no spot offers two of them at once.
GOODS_REACH, ALTAR_REACH = 1.25, 1.5

# Tints: the ground, and the stage type whose background stands behind. The stage types' come
# from gen_rooms; the hub has its own ground over the Void's background.
HUB_SKIN = {"ground": [0.85, 0.75, 0.95, 1], "background": 5}
CHAOS_SKIN = {"ground": [0.75, 0.55, 0.65, 1], "plank": [0.85, 0.7, 0.8, 1], "background": 5}


def skin(name):
    if name == "Hub":
        return HUB_SKIN
    if name == "Chaos":
        return CHAOS_SKIN
    index = [p for p, _ in gen_rooms.plans.TYPES].index(name)
    look = gen_rooms.LOOKS[name]
    return {"ground": look["light"], "plank": look["light"], "background": index, "sheet": look["sheet"]}


def one(grid, char, where):
    found = [p for p, c in grid.items() if c == char]
    if len(found) != 1:
        raise gen_rooms.PlanError(f"{where}: the plan needs exactly one {char!r}, has {len(found)}")
    return found[0]


def price_label(lift):
    """A world label like the one over shop goods."""
    return {"name": "Price", "position": [0, lift], "scale": [0.016, 0.016, 1],
            "components": [{"type": "UiRect", "fields": {"sizeDelta": [240, 40]}},
                           {"type": "Canvas", "fields": {"renderMode": "World", "sortingOrder": 100}},
                           {"type": "UiLabel", "fields": {"fontSize": 28, "alignment": "Center", "wrap": False,
                                                          "color": "#FFD96AFF", "pointerHit": False}}]}


def rest_pieces(grid, where):
    """The shop keeper with his counter and goods positions, and the altar; the cells the walk
    search must reach."""
    goods = sorted(p for p, c in grid.items() if c == "g")
    if len(goods) != 5:
        raise gen_rooms.PlanError(f"{where}: the counter needs five goods positions g, has {len(goods)}")
    if len({y for _, y in goods}) != 1:
        raise gen_rooms.PlanError(f"{where}: the goods positions stand on one floor")
    kx, ky = one(grid, "K", where)
    ax, ay = one(grid, "A", where)
    floor = goods[0][1]
    if ky != floor + 1 or goods[0][0] <= kx <= goods[-1][0]:
        raise gen_rooms.PlanError(f"{where}: the keeper K stands behind the counter beside its goods, in the row "
                                  "over the floor")
    for gx, gy in goods:
        if abs(gx - ax) <= GOODS_REACH + ALTAR_REACH:
            raise gen_rooms.PlanError(f"{where}: the altar stands within the tips' reach of goods at {gx},{gy}")
    if abs(one(grid, "N", where)[0] - ax) <= ALTAR_REACH + EXIT_REACH:
        raise gen_rooms.PlanError(f"{where}: the altar stands within the exit's reach")
    left, right = min(kx, goods[0][0]) - 0.5, max(kx, goods[-1][0]) + 1.5
    counter_x = (left + right) / 2
    keeper = [kx + 0.5, floor]
    shop = {
        "name": "ShopMaster", "position": keeper,
        "components": [{"type": "SpriteView", "fields": {"sprite": KEEPER_SPRITE, "sortingOrder": -6}},
                       {"type": "Npc_ShopMaster", "fields": {"goodsRoot": {"ref": "Goods"}}}],
        "children": [
            {"name": "Counter", "position": [counter_x - keeper[0], 0],
             "scale": [(right - left) / COUNTER_WIDTH, 1, 1],
             "components": [{"type": "SpriteView", "fields": {"sprite": COUNTER_SPRITE, "sortingOrder": -4}}]},
            {"name": "Goods", "children": [{"name": f"Goods_{i + 1}", "position": [x + 0.5 - keeper[0], GOODS_LIFT]}
                                           for i, (x, _) in enumerate(goods)]}]}
    altar = {"name": "CastingTable", "position": [ax + 0.5, ay + ALTAR_LIFT],
             "components": [{"type": "SpriteView", "fields": {"sprite": ALTAR_SPRITE, "sortingOrder": -4}},
                            {"type": "CastingTableEntity"}],
             "children": [price_label(PRICE_LIFT)]}
    return [shop, altar], goods + [(ax, ay)]


# The people of the rest areas: plan letter → (object, npcType, sprite). Each but the lantern
# talks through a trigger NPC_REACH units to either side.
PEOPLE = {"s": ("Assistant", 0, "Image/Stage/Rest/Assistant"), "r": ("Priests", 1, "Image/Stage/Rest/Priest"),
          "w": ("Mage", 2, "Image/Stage/Rest/Mage"), "m": ("SoulMerchant", 3, "Image/Stage/Rest/SoulMerchant"),
          "b": ("SoulLantern", 4, "Image/Stage/Rest/SoulLantern")}
NPC_REACH = 1.0
# The story flags the rest areas set as the player comes in, each needing the one before, so a
# slot's first rest area sets "FAST_SHOP" (the priest comes from the next), its second
# "Story_Priests" and its third "Priests_ON" (extraction and the pause window's extracts).
STORY_FLAGS = [("FAST_SHOP", ""), ("Story_Priests", "FAST_SHOP"), ("Priests_ON", "Story_Priests")]


def npc(letter, x, floor):
    name, kind, sprite = PEOPLE[letter]
    comps = [{"type": "SpriteView", "fields": {"sprite": sprite, "sortingOrder": -5}}]
    if kind != 4:
        comps.append({"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2 * NPC_REACH, 2],
                                                        "offset": [0, 1]}})
    comps.append({"type": "EntityNpc", "fields": {"npcType": kind}})
    return {"name": name, "position": [x + 0.5, floor], "components": comps}


def people_pieces(grid, where, letters):
    """The NPCs the plan draws (of `letters`), the mage under the timeline that shows him, the
    soul merchant with his reward place; the cells the walk search must reach."""
    found = {c: p for p, c in grid.items() if c in letters}
    objects, targets = [], []
    for letter in letters:
        if letter not in found:
            raise gen_rooms.PlanError(f"{where}: the plan needs the person {letter!r}")
    for letter, (x, y) in sorted(found.items(), key=lambda kv: kv[1]):
        if letter == "w":
            objects.append({"name": "MageStand", "components": [
                {"type": "Timeline", "fields": {"timeline": "Timeline/MageShow"}}], "children": [npc("w", x, y)]})
        elif letter == "m":
            ix, iy = one(grid, "i", where)
            if abs(ix - x) <= NPC_REACH + GOODS_REACH:
                raise gen_rooms.PlanError(f"{where}: the soul merchant's reward lies within his reach")
            objects.append({"name": "SoulShop", "children": [
                npc("m", x, y), {"name": "ItemPos", "position": [ix + 0.5, iy]}]})
        elif letter == "b":
            objects.append(npc("b", x, y))
        else:
            objects.append(npc(letter, x, y))
        targets.append((x, y))
    return objects, targets


# The priest's dialogues start this many units before him, so he speaks on the screen.
PRIEST_TALK = 4


def story_triggers(start, priest):
    """The flag triggers: the shop's over the player's start, so coming in plays it, the priest's
    on the way to him."""
    def where(flag):
        x = priest[0] - PRIEST_TALK if flag != "FAST_SHOP" else start[0]
        return [x + 0.5, start[1]]
    return [shop_intro({"name": f"Story_{flag}", "position": where(flag),
                        "components": [{"type": "BoxCollider",
                                        "fields": {"isTrigger": True, "size": [3, 3], "offset": [0, 1.5]}},
                                       {"type": "Event_StoryTrige", "fields": {"flagName": flag, "flagNeed": need}}]})
            for flag, need in STORY_FLAGS]


# The shop keeper's introduction: the timeline walks the player's stand-in INTRO_WALK units in
# (Anim/Story/ShopIntroWalk moves it as far), where the player then stands; the camera looks
# between the player and the keeper meanwhile.
INTRO_WALK = 2
INTRO_CAMERA = [3.5, 2]
PLAYER_SPRITE = "Image/Characters/Player/Stand_0"


def shop_intro(trigger):
    """Gives the "FAST_SHOP" trigger its timeline, the player's stand-in and the places the intro
    uses; other triggers pass through."""
    fields = trigger["components"][1]["fields"]
    if fields["flagName"] != "FAST_SHOP":
        return trigger
    trigger["components"].append({"type": "Timeline", "fields": {"timeline": "Timeline/ShopIntro",
                                                                 "playOnEnable": False}})
    # Scene references are paths from the top object, "People".
    fields["timeline"] = {"ref": trigger["name"], "component": "Timeline"}
    trigger["children"] = [
        {"name": "PlayerTimeLine", "active": False,
         "components": [{"type": "SpriteView", "fields": {"sprite": PLAYER_SPRITE, "sortingOrder": 0}}]},
        {"name": "CameraPos", "position": INTRO_CAMERA},
        {"name": "PlayerEndPos", "position": [INTRO_WALK, 0.5]},
    ]
    return trigger


def rest_people(grid, where):
    shop, targets = rest_pieces(grid, where)
    people, more = people_pieces(grid, where, "srwmb")
    triggers = story_triggers(one(grid, "P", where), one(grid, "r", where))
    return shop + [{"name": "People", "children": people + triggers}], [], targets + more


def hub_people(grid, where):
    shop, targets = rest_pieces(grid, where)
    people, more = people_pieces(grid, where, "rw")
    bx, by = one(grid, "B", where)
    grail = {"template": "Prefabs/Levels/Grail_Bag", "name": "Grail_Bag", "position": [bx + 0.5, by]}
    actors, places = hub_actors(grid, where, bx)
    return shop + [grail, *actors, {"name": "People", "children": people}], [], targets + more + [(bx, by)] + places


# The hub's statue and bookcase beside the bag grail, with the half widths of their triggers
# and the grail's. Apart by more than the player's width beyond both reaches, so no spot is in two
# prompts at once (leaving one would unbind the keys the other bound).
HUB_ACTORS = {"S": ("Prefabs/Levels/Statue_GameBlance", "Statue_GameBlance", 0.7),
              "C": ("Prefabs/Levels/Bookcase", "Bookcase", 0.8)}
GRAIL_REACH, PLAYER_WIDTH = 0.7, 1.0


def hub_actors(grid, where, grail_x):
    objects, places = [], []
    reaches = [(grail_x, GRAIL_REACH)]
    for letter, (template, name, reach) in HUB_ACTORS.items():
        x, y = one(grid, letter, where)
        for other_x, other_reach in reaches:
            if abs(x - other_x) <= reach + other_reach + PLAYER_WIDTH:
                raise gen_rooms.PlanError(f"{where}: {name} stands within a neighbour's prompt reach")
        reaches.append((x, reach))
        objects.append({"template": template, "name": name, "position": [x + 0.5, y]})
        places.append((x, y))
    return objects, places


# The last stage's monsters take the Void's ranks, as its Scenes row is of that type.
CHAOS_RANKS = gen_rooms.SKINS["Void"]["ranks"]


# The chaos slime stands between the hall and the arena, by its own marker (it is never drawn
# at random), after the hall's markers so their draws stay as they were.
CHAOS_SLIME_ID = 18
CHAOS_SLIME_AT = [48.5, 2]


def chaos_slime_marker(number):
    alert, low, high = gen_rooms.SENSES[0]
    return {"name": f"Monster_{number}", "position": list(CHAOS_SLIME_AT), "scale": [-1.3, 1.3, 1],
            "components": [{"type": "Level_MonsterData",
                            "fields": {"eid": CHAOS_SLIME_ID, "type": 0, "rank": CHAOS_RANKS[0],
                                       "alertRange": alert, "patroMin": low, "patroMax": high, "isFrozen": False}}]}


def chaos_pieces(grid, where):
    """The hall's monster markers (under the room, where the level manager places them), the
    arena's empty places for its boss and door, and the fusion grail; the cells the walk search
    must reach."""
    markers = []
    for (x, y), c in sorted(grid.items()):
        if c not in "mr":
            continue
        kind, _elite = gen_rooms.MARKERS[c]
        alert, low, high = gen_rooms.SENSES[kind]
        markers.append({"name": f"Monster_{len(markers) + 1}", "position": [x + 0.5, y], "scale": [-1, 1, 1],
                        "components": [{"type": "Level_MonsterData",
                                        "fields": {"eid": -1, "type": kind, "rank": CHAOS_RANKS[kind],
                                                   "alertRange": alert, "patroMin": low, "patroMax": high,
                                                   "isFrozen": False}}]})
    markers.append(chaos_slime_marker(len(markers) + 1))
    bx, by = one(grid, "X", where)
    dx, dy = one(grid, "d", where)
    gx, gy = one(grid, "G", where)
    arena = last_boss_arena((bx, by), (dx, dy))
    grail = {"template": "Prefabs/Levels/Grail_Fusion", "name": "Grail_Fusion", "position": [gx + 0.5, gy]}
    return [arena, grail], [{"name": "Monsters", "children": markers}], [(bx, by), (dx, dy), (gx, gy)]


# The last boss's arena: a story trigger LAST_TRIGGER units before its place X, which it descends
# to from LAST_DROP units above, and the bars "BOSS_Door" at d, between it and the grail. It comes
# to a slot that has met the skeleton king, as every run through the ruins has.
LAST_TRIGGER = (6, 2, 6)  # units before X, width, height
LAST_DROP = 8
LAST_END = 1.5  # the descent's end over the floor: above where the angel's body rests on it
LAST_NEED = "FAST_BOSS_3"


def last_boss_arena(boss, door_at):
    bx, by = boss
    dx, dy = door_at
    before, width, height = LAST_TRIGGER
    tx = bx + 0.5 - before
    trigger = {"name": "Story_FAST_BOSS_4", "position": [tx, by],
               "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [width, height],
                                                                 "offset": [0, height / 2]}},
                              {"type": "Event_StoryTrige", "fields": {"flagName": "FAST_BOSS_4",
                                                                      "flagNeed": LAST_NEED}}],
               "children": [{"name": "BOSS_Pos", "position": [bx + 0.5 - tx, LAST_DROP]},
                            {"name": "BOSS_END_Pos", "position": [bx + 0.5 - tx, LAST_END]}]}
    door = actors.boss_door("BOSS_Door", dx, dy, 1041, 9)
    door["active"] = False
    return {"name": "BossArena", "children": [trigger, door]}


# Layouts: (room name, plan, pieces). The pieces give the objects of the scene, the children of
# the room and the cells the walk search must reach. A room's picture on the maps is painted from
# its plan (tools/minimap_art), so rooms of one layout share one picture.
LAYOUTS = {"rest": ("Rest_Hall", REST_PLAN, rest_people), "hub": ("Rest_Hall", HUB_PLAN, hub_people),
           "chaos": ("Chaos_Altar", CHAOS_PLAN, chaos_pieces)}

# (scene, layout, skin, where the exit leads, or None for no exit). Each rest area goes on to the
# stage its stage type's end room led to before it; the last one to the last stage, whose grail
# ends the cycle.
SCENES = [
    ("Level_0_ResetArea", "rest", "Forest", "Level_2"),
    ("Level_1_ResetArea", "rest", "Cave", "Level_3"),
    ("Level_2_ResetArea", "rest", "Ruins", "Level_5"),
    ("Level_3_ResetArea", "rest", "Castle", "Level_5"),
    ("Level_4_ResetArea", "rest", "Abyss", "Level_6"),
    ("Level_5_ResetArea", "rest", "Void", "Level_Chaos"),
    ("Level_Chaos_ResetArea", "hub", "Hub", "Level_1"),
    ("Level_Chaos", "chaos", "Chaos", None),
]

ABOUT = {
    "rest": "A rest area between stages, a hand-made battle scene: one room with the shop keeper behind his counter "
            "of five goods positions (\"ShopMaster\", goodsRoot \"Goods\"), the shop-refresh altar \"CastingTable\" "
            "with its price over it, the assistant, the priest (once \"FAST_SHOP\" is set), the mage (shown by his "
            "timeline), the soul merchant with his reward place and lantern, the story triggers (the shop keeper's "
            "intro at the start, the priest's dialogues on the way to him), "
            "and the exit to {exit}.",
    "hub": "The hub where a run with a carried treasure starts, a hand-made battle scene: the rest area's room with "
           "the difficulty statue, the bookcase of the story history and the fusion bag's grail by the start, the shop "
           "keeper, the altar, the priest and the mage, and the exit to {exit}.",
    "chaos": "The last stage, a hand-made battle scene: a hall of monsters (markers under \"Chaos_Altar/Monsters\"), "
             "the boss arena \"BossArena\" (the last boss's trigger, once the skeleton king was met, and its bars "
             "\"BOSS_Door\"), and past it the fusion grail \"Grail_Fusion\" that ends a cycle; no exit.",
}


def scene(name, layout, skin_name, exit_to):
    room_name, plan, pieces = LAYOUTS[layout]
    where = f"{name} ({layout})"
    if len({len(r) for r in plan}) != 1:
        raise gen_rooms.PlanError(f"{where}: rows of different lengths")
    grid = gen_rooms.cells(plan)
    start = one(grid, "P", where)
    goal = [one(grid, "N", where)] if exit_to else []
    objects, room_children, targets = pieces(grid, where)
    solid = {p for p, c in grid.items() if c == "#"}
    plat = {p for p, c in grid.items() if c == "="}
    for target in targets + goal:
        if not simulate.reaches(solid, plat, start, target, RISE, REACH):
            raise gen_rooms.PlanError(f"{where}: the player cannot walk and jump from the start to {target}")
    colors = skin(skin_name)
    sheet = colors.get("sheet", gen_rooms.SHEET)
    physics = [{"name": "MainTile", "tag": "Ground",
                "components": [gen_rooms.tile_map(gen_rooms.main_rows(gen_rooms.layer(plan, "#")),
                                                  {"^": gen_rooms.MOSS, "#": gen_rooms.STONE}),
                               gen_rooms.view(colors["ground"], sheet=sheet), {"type": "TileMapCollider"}]}]
    if plat:
        physics.append({"name": "PlatformTile", "tag": "Platform",
                        "components": [gen_rooms.tile_map(gen_rooms.layer(plan, "="), {"=": gen_rooms.PLANK}),
                                       gen_rooms.view(colors["plank"], sheet=sheet), {"type": "TileMapCollider"}]})
    # A stage type's rest area stands on the type's sheet, with ground below its floor.
    fill = [gen_rooms.ground_fill(len(plan[0]), {"sheet": sheet, "light": colors["ground"]})] if "sheet" in colors \
        else []
    player = [start[0] + 0.5, start[1] + 0.5]
    exits = [{"name": "NextStage", "position": [x + 0.5, y],
              "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Effects/ExitArch", "sortingOrder": -5}},
                             {"type": "SCA_NextStage", "fields": {"disRange": EXIT_REACH, "nextStageNmae": exit_to}}]}
             for x, y in goal]
    return {
        "about": ABOUT[layout].format(exit=f"\"{exit_to}\"") + " Generated by tools/level_rooms/rest_areas.py; edit "
                 "the layout, not this file.",
        "objects": [
            gen_rooms.stage_camera(player),
            backgrounds.background(colors["background"]),
            backgrounds.props((start[0] + 2, start[1]), colors["background"]),
            {"name": "Terrain", "children": [{"name": room_name,
                                              "children": [{"name": "Main(Physics)", "children": physics},
                                                           *room_children, *fill]}]},
            *objects,
            *gen_rooms.battle_scaffold(player, extra=exits),
        ],
    }


def main():
    args = sys.argv[1:]
    for name, layout, skin_name, exit_to in SCENES:
        try:
            text = gen_rooms.dump(scene(name, layout, skin_name, exit_to)) + "\n"
        except gen_rooms.PlanError as e:
            raise SystemExit(f"rest_areas: {e}")
        gen_rooms.write_or_check_scene("rest_areas", os.path.join(gen_rooms.ASSETS, "Scenes", name + ".json"), text,
                                       args, "its layout (run tools/level_rooms/rest_areas.py)",
                                       f"{name} matches its layout and its pieces can be reached")


if __name__ == "__main__":
    main()
