#!/usr/bin/env python3
"""The content check passes the shipped stages and names each kind of broken one."""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
import check_rooms  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
FOREST = "Prefabs/Levels/Tile_Forest/"
CASTLE = "Prefabs/Levels/Tile_Castle/"


def edit_json(root, rel, change):
    path = os.path.join(root, rel)
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data = change(data) or data
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f)


def main_tile(room):
    physics = check_rooms.child(room, "Main(Physics)")
    return check_rooms.component(check_rooms.child(physics, "MainTile"), "TileMap")


def drop_cap(entries):
    return [e for e in entries if e["name"] != "Forest_Cap_Down"]


def widen(room):
    tile_map = main_tile(room)
    tile_map["rows"] = [row + "#" for row in tile_map["rows"]]


def wall_in_back(room):
    tile_map = main_tile(room)
    tile_map["rows"] = ["#" + row[1:] for row in tile_map["rows"]]


def drop_exit(room):
    room["children"] = [c for c in room["children"] if c["name"] != "NextStage"]


def impossible_rank(room):
    marker = check_rooms.child(room, "Monsters")["children"][0]
    marker["components"][0]["fields"]["rank"] = 9


def blind_marker(room):
    marker = check_rooms.child(room, "Monsters")["children"][0]
    del marker["components"][0]["fields"]["alertRange"]


def timed_chest_in_group(room):
    timed = check_rooms.child(room, "TimedChest")
    room["children"].remove(timed)
    check_rooms.child(room, "Treasures")["children"].append(timed)


def lift_player(scene):
    def walk(objs):
        for o in objs:
            if o.get("name") == "PlayerChar":
                o["position"] = [4, 7.5]
            walk(o.get("children", []))
    walk(scene["objects"])


def drop_row(rows):
    del rows["Forest_Hall"]


def actor(room, name):
    return check_rooms.child(check_rooms.child(room, "Actors"), name)


def door_across_the_way(room):
    # The switch's door grows to the room's whole height in the middle of the floor.
    door = actor(room, "SwitchDoor_1")
    door["position"] = [11.5, 2]
    close = check_rooms.child(door, "Close")
    close["components"][1]["fields"]["size"] = [1, 8]


def switch_without_door(room):
    check_rooms.component(actor(room, "DoorSwitch"), "SCA_DoorSwitch")["door"] = {"ref": "Actors/Nothing"}


def fog_in_the_air(room):
    actor(room, "DarkFog_1")["position"] = [11, 6]


def drop_terrain(scene):
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Terrain"]


class CheckRoomsTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        for rel in ("Config", "Prefabs", "Scenes"):
            shutil.copytree(os.path.join(ASSETS, rel), os.path.join(self.root, rel))

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_the_shipped_stages_pass(self):
        self.assertEqual(check_rooms.check(self.root), [])

    def test_each_fault_is_named(self):
        cases = [
            ("Config/Level/Tile_Forest.json", drop_cap, "Tile_Forest: no cap closes a DOWN opening 4 wide"),
            (FOREST + "Forest_Hall.json", widen, "Forest_Hall: \"Main(Physics)\" measures ((0, 0), (25, 12))"),
            (FOREST + "Forest_Hall.json", wall_in_back, "Forest_Hall: the BACK opening [[0, 6], [0, 2]] is walled"),
            (FOREST + "Forest_End.json", drop_exit, "Forest_End: the end room has no child \"NextStage\""),
            (FOREST + "Forest_Hall.json", impossible_rank, "Forest_Hall|Monster_1 matches no monster"),
            (FOREST + "Forest_Elite.json", blind_marker, "Forest_Elite|Monster_1: needs an alertRange above 0"),
            (FOREST + "Forest_Canopy.json", timed_chest_in_group,
             "Forest_Canopy|TimedChest: a timed chest inside \"Treasures\" becomes two chests"),
            ("Scenes/Level_1.json", lift_player, "the start room Forest_Start_1 has no floor under the player"),
            ("Config/Levels.json", drop_row, "Tile_Forest/Forest_Hall: no Levels row"),
            ("Scenes/Level_2.json", drop_terrain, "scene Level_2: no \"Terrain\""),
            ("Config/Level/Tile_Cave.json", lambda entries: {"rooms": entries}, "Tile_Cave: the catalogue is not a"),
            (CASTLE + "Castle_Gate.json", door_across_the_way, "Castle_Gate: a shut door is the only way"),
            (CASTLE + "Castle_Gate.json", switch_without_door, "Castle_Gate|DoorSwitch: the switch's door is missing"),
            (CASTLE + "Castle_Mire.json", fog_in_the_air, "Castle_Mire|DarkFog_1: no cell to stand on"),
        ]
        for rel, change, expected in cases:
            with self.subTest(expected):
                self.tearDown()
                self.setUp()
                edit_json(self.root, rel, change)
                problems = check_rooms.check(self.root)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_monster_kind_without_a_template_is_named(self):
        os.remove(os.path.join(self.root, "Prefabs/Characters/Enemy_Goblin.json"))
        self.assertIn("monster 4: no template Enemy_Goblin", check_rooms.check(self.root))


if __name__ == "__main__":
    unittest.main()
