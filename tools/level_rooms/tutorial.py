#!/usr/bin/env python3
"""Writes the tutorial stage "Level_0" (assets/Scenes/Level_0.json) from the hand-drawn plan below:
one long room that teaches, left to right, walking and jumping, attacking, dashing, throwing,
the drop attack and a skill, with a guide trigger in front of each lesson, then a roofed passage
of the world actors, and the exit to the first stage of a run at the far end.

Run after changing the plan: python3 tools/level_rooms/tutorial.py
With --check it writes nothing and fails when the scene differs from what the plan makes or when
the walk-and-jump search cannot get the player from the start to the exit.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(__file__))
import backgrounds  # noqa: E402
import gen_rooms  # noqa: E402
import simulate  # noqa: E402

SCENE = os.path.join(gen_rooms.ASSETS, "Scenes", "Level_0.json")

# '#' ground, '.' air, 'P' the player's feet at the start, 's' a training slime (it never
# attacks), 'w' a weapon put down for the player to compare with the worn one, 'N' the exit.
# Rises are 2 cells: one jump each. Before the exit a roofed passage shows the world actors, in
# the cells of the room plans (plans.py): a floor switch 'd' and its door 'D', a fog pit '~',
# needles 'i' and standing-only needles 'I', a hidden stretch 'H' under its covering layer, a
# training slime 'g' guarding the door 'G', and a frozen training slime 'z' to free with F.
PLAN = [
    "##########################################################################################################################",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#...................................................................................##############################.......#",
    "#..........................................................####.........................D....................G...........#",
    "#...............####.......................................####.........................D..........HHHHHH....G...........#",
    "#...............####.......................................####.........................D..........HHHHHH....G...........#",
    "#..........###########.................................########.........................D..........HHHHHH....G...........#",
    "#..P.......###########......s..s......ss.........s.....########..s.........s.s........d.D......iI..HHHHHH..g.G.z..w..N...#",
    "###########################################################################################~~#############################",
    "##########################################################################################################################",
]

# Guide triggers: (column, guide stage). Walking in shows the stage's hint picture; stages 8, 9
# and 10 also start their hint texts. 2 jump, 4 attack, 6 dash, 8 throw, 9 drop attack, 10 skill.
TRIGGERS = [(8, 2), (24, 4), (34, 6), (43, 8), (52, 9), (70, 10)]

# Where a tutorial death or hit puts the player back ("Rookie_1/Event/RetrunPos_N"): 1 before
# the attack lesson, 2 before the dash, 3 the start, 4 before the throw, 5 after the throw
# lesson (every later lesson).
# 6 at the door of the actors' passage (a death past it returns there).
CHECKPOINTS = {1: 22, 2: 33, 3: 3, 4: 41, 5: 44, 6: 85}

TRAINING_SLIME = 17
ROOM = "Tutorial"  # the room object under "Terrain", which the actors' references start from
# The weapon before the exit: the tutorial's player wears 1001, so this one is compared.
WEAPON = 1002
NEXT_STAGE = "Level_1"
# Jump and reach the search allows; the game's single jump lifts the feet about 3.5 cells.
RISE, REACH = 3, 4


def floor_at(grid, x):
    """The feet height of a body standing in column x (the lowest air cell above ground)."""
    y = 0
    while grid[(x, y)] == "#":
        y += 1
    return y


def room(grid):
    w = len(PLAN[0])
    layer = gen_rooms.layer(PLAN, "#")
    physics = [{"name": "MainTile", "tag": "Ground",
                "components": [gen_rooms.tile_map(gen_rooms.main_rows(layer), {"^": gen_rooms.MOSS,
                                                                                "#": gen_rooms.STONE}),
                               gen_rooms.type_view(gen_rooms.LOOKS["Forest"]), {"type": "TileMapCollider"}]}]
    markers, guard = [], None
    for (x, y), c in sorted(grid.items()):
        if c in "sgz":
            markers.append({"name": f"Monster_{len(markers) + 1}", "position": [x + 0.5, y], "scale": [-1, 1, 1],
                            "components": [{"type": "Level_MonsterData",
                                            "fields": {"eid": TRAINING_SLIME, "type": 0, "rank": 0, "alertRange": 0,
                                                       "patroMin": 0, "patroMax": 0, "isFrozen": c == "z"}}]})
            if c == "g":
                guard = markers[-1]["name"]
    treasures = [{"name": f"Weapon_{WEAPON}", "position": [x + 0.5, y + 1],
                  "components": [{"type": "TreasuresEntity", "fields": {"id": WEAPON}}]}
                 for (x, y), c in sorted(grid.items()) if c == "w"]
    triggers = []
    for x, stage in TRIGGERS:
        if not 0 < x < w - 1:
            raise gen_rooms.PlanError(f"tutorial: the guide trigger of stage {stage} is off the plan")
        triggers.append({"name": f"Guide_{stage}", "position": [x + 0.5, floor_at(grid, x)],
                         "components": [{"type": "BoxCollider",
                                         "fields": {"isTrigger": True, "size": [1, 6], "offset": [0, 3]}},
                                        {"type": "SCA_GuideUpStage", "fields": {"stageIndex": stage}}]})
    return {"name": ROOM, "children": [{"name": "Main(Physics)", "children": physics},
                                             {"name": "Monsters", "children": markers},
                                             {"name": "TreasureMarkers", "children": treasures},
                                             {"name": "GuideTriggers", "children": triggers},
                                             {"name": "Actors", "children": gen_rooms.room_actors(
                                                 grid, guard, gen_rooms.LOOKS["Forest"]["light"], ROOM + "/",
                                                 gen_rooms.LOOKS["Forest"]["sheet"])},
                                             gen_rooms.ground_fill(w, gen_rooms.LOOKS["Forest"])]}


def cell_of(grid, char):
    found = [p for p, c in grid.items() if c == char]
    if len(found) != 1:
        raise gen_rooms.PlanError(f"tutorial: the plan needs exactly one {char!r}, has {len(found)}")
    return found[0]


def scene():
    if len({len(r) for r in PLAN}) != 1:
        raise gen_rooms.PlanError("tutorial: rows of different lengths")
    grid = gen_rooms.cells(PLAN)
    start, goal = cell_of(grid, "P"), cell_of(grid, "N")
    solid = {p for p, c in grid.items() if c == "#"}
    if not simulate.reaches(solid, set(), start, goal, RISE, REACH):
        raise gen_rooms.PlanError("tutorial: the player cannot walk and jump from the start to the exit")
    checkpoints = [{"name": f"RetrunPos_{n}", "position": [x + 0.5, floor_at(grid, x) + 0.5]}
                   for n, x in sorted(CHECKPOINTS.items())]
    player = [start[0] + 0.5, start[1] + 0.5]
    return {
        "about": "The tutorial stage, a hand-made battle scene: one room that teaches walking, jumping, attacking, "
                 "dashing, throwing, the drop attack and a skill, with a guide trigger before each lesson, training "
                 "slimes to hit, the checkpoints \"Rookie_1/Event/RetrunPos_1\" to \"_6\", a roofed passage of the "
                 "world actors (a switch and its door, a fog pit, needles, a hidden stretch, a guarded door and a "
                 "frozen slime), a weapon to compare with the worn one and the exit to the first stage. Generated by tools/level_rooms/tutorial.py; edit the plan, not this file.",
        "objects": [
            # The tutorial player carries a weapon and a ninjutsu, with the NP to cast it at once.
            # The demon-blood gauge starts full, so the frozen slime can be freed when met.
            {"name": "Level_0", "components": [{"type": "TestStageSetup",
                                                "fields": {"startNP": 100, "startDemonBlod": 100}}]},
            {"name": "Rookie_1", "children": [{"name": "Event", "children": checkpoints}]},
            gen_rooms.stage_camera(player),
            backgrounds.background(0),
            backgrounds.props((start[0] + 2, start[1])),
            {"name": "Terrain", "children": [room(grid)]},
            *gen_rooms.battle_scaffold(player, extra=[
                {"name": "NextStage", "position": [goal[0] + 0.5, goal[1]],
                 "components": [{"type": "SpriteView", "fields": {"sprite": "Image/Effects/ExitArch",
                                                                  "sortingOrder": -5}},
                                {"type": "SCA_NextStage", "fields": {"disRange": 3, "nextStageNmae": NEXT_STAGE}}]}]),
        ],
    }


def main():
    try:
        text = gen_rooms.dump(scene()) + "\n"
    except gen_rooms.PlanError as e:
        raise SystemExit(str(e))
    gen_rooms.write_or_check_scene("tutorial", SCENE, text, sys.argv[1:],
                                   "the plan (run tools/level_rooms/tutorial.py)",
                                   "Level_0 matches the plan and the exit can be reached")


if __name__ == "__main__":
    main()
