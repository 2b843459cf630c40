#include "game/devtools/config_check.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/render/texture.hpp"
#include "tests/game/config/config_fixture.hpp"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// The whole content pack of the repository, with what its tools draw and paint at build time.
TEST(ConfigCheck, ContentPackIsSound) {
  eng::Assets::SetRoots({ASHBLADE_CONTENT_DIR, ASHBLADE_ASSETS_DIR});
  Configs::Clear();
  eng::LogCapture log;
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  for (const auto& line : log.Lines()) ADD_FAILURE() << "logged while checking: " << line.text;
  Configs::Clear();
  eng::Assets::SetRoots({});
}

using ConfigCheckFaults = ConfigFixture;

// A tiny pack with one fault of each kind the check must catch.
TEST_F(ConfigCheckFaults, ReportsBrokenRowsDanglingIdsAndMissingTexts) {
  eng::LogCapture log;  // the missing tables are logged; keep them out of the output
  Write("Config/Text",
        R"({"1": {"id": 1, "cn": "名字", "en": ""}, "2": {"id": 2, "cn": "有", "en": "yes", "jp": ""}})");
  Write("Config/Char/EnemyData", R"({
    "0": {"id": 0, "nameID": 2, "nameStr": "", "template": "Enemy_A", "isBoss": false, "isRandom": true,
          "gold": 1, "atkPct": 1, "hpPct": 1, "mpMax": 0, "attackCD": 1, "skills": [77], "skillStoic": [false],
          "attackType": 0, "rank": 0, "secneType": [1], "remaek": ""},
    "5": {"id": 6, "nameID": 9, "nameStr": "", "template": "Enemy_B", "isBoss": false, "isRandom": true,
          "gold": 1, "atkPct": 1, "hpPct": 1, "mpMax": 0, "attackCD": 1, "skills": [""], "skillStoic": [true],
          "attackType": 0, "rank": 1, "secneType": [9], "remaek": ""}
  })");
  // The two group tables share one row shape and one check: members name rows of their own table.
  Write("Config/Treasures/TreasuresAttrBase",
        R"({"0": {"id": 0, "name": "a", "baseAttr": 1, "upAttr": 1, "maxAttr": 1}})");
  Write("Config/Treasures/TreasuresAttr", R"({"0": {"id": 0, "name": "g", "inherent": -1, "types": [0, 99]}})");
  Write("Config/Treasures/TreasuresDash", R"({"4": {"id": 3, "name": "d", "inherent": 7, "types": [8]}})");
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "Config/Buffs: the table does not load")) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "TreasuresAttr row 0: Config/Treasures/TreasuresAttrBase has no row 99"));
  EXPECT_FALSE(Mentions(problems, "TreasuresAttr row 0: Config/Treasures/TreasuresAttrBase has no row 0"));
  EXPECT_FALSE(Mentions(problems, "has no row -1"));  // -1: no inherent member
  EXPECT_TRUE(Mentions(problems, "Config/Treasures/TreasuresDash row \"4\": the key is not the decimal text of 3"));
  EXPECT_TRUE(Mentions(problems, "TreasuresDash row 4: Config/Treasures/DashEffect has no row 7"));
  EXPECT_TRUE(Mentions(problems, "TreasuresDash row 4: Config/Treasures/DashEffect has no row 8"));
  EXPECT_TRUE(Mentions(problems, "Config/Text row \"1\": the row does not build"));  // lacks "jp"
  EXPECT_TRUE(Mentions(problems, "EnemyData row 0: Config/Char/MonsterSkills has no row 77"));
  EXPECT_TRUE(Mentions(problems, "Config/Char/EnemyData row \"5\": the key is not the decimal text of 6"));
  EXPECT_TRUE(Mentions(problems, "EnemyData row 5: skillStoic needs one entry per skill"));
  EXPECT_TRUE(Mentions(problems, "EnemyData row 5: unknown scene type 9"));
  EXPECT_TRUE(Mentions(problems, "EnemyData row 5: a random monster needs an id below Count"));
  EXPECT_TRUE(Mentions(problems, "text 9 is used but has no row"));
  EXPECT_FALSE(Mentions(problems, "text 2 is used"));
  EXPECT_TRUE(Mentions(problems, "monster named by the game: Config/Char/EnemyData has no row 4"));
  // Endless waves draw random monsters and the boss table's: each must name an existing template.
  EXPECT_TRUE(Mentions(problems, "EnemyData row 0: endless waves draw it, but there is no template \"Enemy_A\""))
      << Joined(problems);
  EXPECT_FALSE(Mentions(problems, "no template \"Enemy_B\""));  // id 6 is past Count: never drawn
  EXPECT_TRUE(Mentions(problems, "endless boss wave: Config/Char/EnemyData has no row 104"));
}

// Content a plain reader would take silently: a stat that is no number, a key twice (the last copy
// would win) and broken JSON, each named by file, key and place.
TEST_F(ConfigCheckFaults, ReportsWrongStatsDuplicateKeysAndBrokenJson) {
  eng::LogCapture log;
  struct Case {
    const char* file;
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"Config/Char/MonsterAttr", R"({"0": {"lv": 0, "hpMax": 100, "atk": 5, "spd": "fast"}})",
       "Config/Char/MonsterAttr row \"0\": the row does not build: column \"spd\": \"fast\" is not a number"},
      {"Config/Buffs", "{\n  \"1\": {\"id\": 1},\n  \"1\": {\"id\": 1}\n}",
       "Config/Buffs: the table does not load: line 3, column 3: duplicate key \"1\" in object /"},
      {"Prefabs/Characters/Bat",
       R"({"name": "Bat", "components": [{"type": "Mover", "fields": {"speed": 1, "speed": 2}}]})",
       "Prefabs/Characters/Bat.json: line 1, column 73: duplicate key \"speed\" in object /components/0/fields"},
      {"Scenes/Arena", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\", \"layer\": 1, \"name\": \"C\"}\n]}",
       "Scenes/Arena.json: line 3, column 29: duplicate key \"name\" in object /objects/1"},
      {"Scenes/Broken", "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}",
       "Scenes/Broken.json: line 3, column 3: syntax error while parsing array"},
      {"Scenes/Instances", R"({"objects": [{"template": "Prefabs/Nope", "name": "N", "position": [1, 2]}]})",
       "Scenes/Instances.json: template instance of a missing \"Prefabs/Nope\""},
      {"Scenes/Markers",
       R"({"objects": [{"name": "M", "components": [{"type": "TreasuresEntity", "fields": {"id": 987654}}]}]})",
       "Scenes/Markers.json: a treasure marker names treasure 987654, which has no Treasures row"},
      {"Config/physics_layers", R"({"layers": {"13": "Player", "13": "Enemy"}})",
       "Config/physics_layers.json: line 1, column 29: duplicate key \"13\" in object /layers"},
  };
  for (const auto& c : cases) Write(c.file, c.text);
  auto problems = ConfigCheck::Run();
  for (const auto& c : cases) EXPECT_TRUE(Mentions(problems, c.problem)) << c.problem << "\n" << Joined(problems);
}

// The chests of any battle scene, generated or not, may turn into its scene type's story page: a
// page per difficulty is needed. A timed chest marker inside a room's "Treasures" group would
// become two chests; beside the group it is fine.
TEST_F(ConfigCheckFaults, ReportsMissingStoryPagesAndTimedChestsInsideTheGroup) {
  eng::LogCapture log;
  Write("Config/Scenes", R"({"Arena": {"name": "Arena", "sceneNameID": 0, "typeName": "", "typeId": 2, "lv": 1,
      "bgm": "", "minX": 0, "minY": 0, "isCanCreateBack": false, "dirCount": [0, 0], "mapBlakPos": 0,
      "isBlakMap": false, "maxCount": 0, "maxRate": 1.5, "minDis": 0.0}})");
  Write("Prefabs/Levels/Room", R"({"name": "Room", "children": [
      {"name": "TimedChest", "components": [{"type": "TreasuresEntity", "fields": {"timeChest": 240}}]},
      {"name": "Treasures", "children": [
        {"name": "Chest_1", "components": [{"type": "TreasuresEntity", "fields": {"randomRate": 1}}]},
        {"name": "Chest_2", "components": [{"type": "TreasuresEntity", "fields": {"timeChest": 90}}]}]}]})");
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "scene type 2 at difficulty 5: Config/Story has no row 125")) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Prefabs/Levels/Room.json: the timed chest \"Chest_2\" inside \"Treasures\""));
  EXPECT_FALSE(Mentions(problems, "\"TimedChest\" inside"));
  EXPECT_FALSE(Mentions(problems, "\"Chest_1\" inside"));
}

// A buff's effect is made by the pool from its short name, so a missing template shows only when
// the buff lands in play; the check finds it first, in any folder and any letter case.
TEST_F(ConfigCheckFaults, ReportsABuffEffectWithoutTemplate) {
  eng::LogCapture log;
  const std::string row = R"j("nameID": 0, "name": "b", "icon": "", "buffType": 0, "datas": "ATK(1)",
      "isTimeCount": false, "isOver": false, "duration": 1, "exCount": 0, "details": "", "type": 0, "pos": "",
      "posV": [""], "rotV": [""])j";
  Write("Config/Buffs", "{\"1\": {" + row + R"(, "id": 1, "eft": "EFT_Here"}, "2": {)" + row +
                            R"(, "id": 2, "eft": "EFT_Gone"}, "3": {)" + row + R"(, "id": 3, "eft": ""}})");
  Write("Prefabs/Effects/Deep/eft_here", R"({"name": "eft_here"})");
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "Buffs row 2: no template \"EFT_Gone\" under Prefabs")) << Joined(problems);
  EXPECT_FALSE(Mentions(problems, "EFT_Here"));
  EXPECT_FALSE(Mentions(problems, "Buffs row 3: no template"));
}

// The sprite tools list their icons by hand, so a table row naming an icon they do not draw
// would show an empty slot in play; the check names the row and the sprite path.
TEST_F(ConfigCheckFaults, ReportsATableIconWithoutSprite) {
  eng::LogCapture log;
  Write("Config/Treasures/Treasures", R"({
    "6001": {"id": 6001, "tid": 6001, "nameID": 0, "nameStr": "", "icon": "Item_Here", "triggerType": "", "text": "",
             "type": 5, "qua": 0, "effetID": 0, "skill": 0, "attrID": -1, "describe": ""},
    "6002": {"id": 6002, "tid": 6002, "nameID": 0, "nameStr": "", "icon": "Item_Gone", "triggerType": "", "text": "",
             "type": 5, "qua": 0, "effetID": 0, "skill": 0, "attrID": -1, "describe": ""}})");
  Write("Config/Treasures/HitAction", R"({"5001": {"id": 5001, "nameID": 0, "nameStr": "", "icon": "Skill_Gone",
    "describeID": 0, "describeStr": "", "cd": 3.0, "isDownCD": true, "cdType": 0, "plusRate": 1.0, "typeA": [""],
    "typeB": [""], "typeC": [""], "typeD": [""], "paraA": 0, "paraB": 0, "paraC": 0, "paraD": 0, "upA": 0, "upB": 0,
    "upC": 0, "upD": 0, "maxA": 0, "maxB": 0, "maxC": 0, "maxD": 0, "checkA": 0, "checkB": 0, "checkC": 0,
    "checkD": 0, "showA": 0, "showB": 0, "showC": 0, "showD": 0}})");
  std::filesystem::create_directories(root_ / "Image/Icon/Items");
  std::ofstream(root_ / "Image/Icon/Items/Item_Here.png") << "png";
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "Treasures row 6002: no sprite \"Image/Icon/Items/Item_Gone\"")) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "HitAction row 5001: no sprite \"Image/Icon/Skills/Skill_Gone\""));
  EXPECT_TRUE(Mentions(problems, "rank header: no sprite \"Image/Icon/Rank/Qua_0\""));
  EXPECT_FALSE(Mentions(problems, "Item_Here"));
}

// A treasure effect that times its buff after adding it needs a row that outlives the adding:
// one lasting 0 s is removed by the adding's expiry pass first. Permanent rows stay.
TEST_F(ConfigCheckFaults, ReportsABuffTimedAfterAddingThatLastsNothing) {
  eng::LogCapture log;
  auto row = [](int id, const char* duration) {
    return "\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) +
           R"j(, "nameID": 0, "name": "b", "icon": "", "buffType": 1, "datas": "HP(-1)", "isTimeCount": true,
      "isOver": false, "duration": )j" +
           duration + R"j(, "exCount": 0, "details": "", "type": 1, "pos": "", "eft": "", "posV": [""],
      "rotV": [""]})j";
  };
  Write("Config/Buffs",
        "{" + row(500004, "0") + ", " + row(500005, "3") + ", " + row(500006, "-999") + ", " + row(400010, "0") + "}");
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "Buffs row 500004: a treasure effect times it after adding it")) << Joined(problems);
  for (const char* ok : {"Buffs row 500005", "Buffs row 500006", "Buffs row 400010: a treasure"})
    EXPECT_FALSE(Mentions(problems, ok)) << ok;
}

// A room of a catalogue or of a hand-made stage without its map picture is reported; one with
// it is not.
TEST_F(ConfigCheckFaults, ReportsARoomWithoutAMapPicture) {
  eng::LogCapture log;
  Write("Config/Level/Tile_Test", R"([{"name": "Test_Hall", "size": [24, 12]}, {"name": "Test_Here"}])");
  Write("Scenes/Arena", R"({"objects": [{"name": "Terrain", "children": [{"name": "Lonely"}]}, {"name": "Other"}]})");
  std::filesystem::create_directories(root_ / "Image/Level/MiniMap/Test");
  eng::Texture picture(8, 8);
  ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Image/Level/MiniMap/Test/Test_Here.png", eng::EncodePng(picture.image())));
  auto problems = ConfigCheck::Run();
  EXPECT_TRUE(Mentions(problems, "room \"Test_Hall\": no map picture \"Image/Level/MiniMap/Test/Test_Hall\""))
      << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "room \"Lonely\": no map picture \"Image/Level/MiniMap/Lonely/Lonely\""));
  EXPECT_FALSE(Mentions(problems, "Test_Here"));
  EXPECT_FALSE(Mentions(problems, "\"Other\""));
}

// A generated stage type needs a tile sheet of its own and a background of two or three layers
// of its own; a room naming a sheet that does not exist is reported.
TEST_F(ConfigCheckFaults, ReportsAStageTypeWithoutItsSheetOrBackground) {
  eng::LogCapture log;
  auto scene = [](const std::string& name, const std::string& type) {
    return "\"" + name + "\": {\"name\": \"" + name + "\", \"sceneNameID\": 0, \"typeName\": \"" + type +
           "\", \"typeId\": 1, \"lv\": 1, \"bgm\": \"\", \"minX\": 0, \"minY\": 0, \"isCanCreateBack\": false, "
           "\"dirCount\": [3, 2], \"mapBlakPos\": 0, \"isBlakMap\": false, \"maxCount\": 10, \"maxRate\": 1.5, "
           "\"minDis\": 96.0}";
  };
  Write("Config/Scenes",
        "{" + scene("Level_A", "Tile_A") + ", " + scene("Level_B", "Tile_B") + ", " + scene("Level_C", "Tile_C") + "}");
  auto layers = [](std::initializer_list<const char*> sprites) {
    std::string out = R"j({"objects": [{"name": "BGMove", "children": [)j";
    for (const char* s : sprites)
      out += std::string(R"j({"name": "L", "children": [{"name": "P", "components": [{"type": "SpriteView", )j") +
             R"j("fields": {"sprite": ")j" + s + R"j("}}]}]},)j";
    return out + R"j({"name": "BG3_SEF"}]}]})j";
  };
  Write("Scenes/Level_A", layers({"Image/A/Far", "Image/A/Near"}));
  Write("Scenes/Level_B", layers({"Image/A/Far"}));                     // one layer only
  Write("Scenes/Level_C", layers({"Image/A/Far", "Image/C/Missing"}));  // A's layer and a missing one
  auto room = [](const std::string& sheet) {
    return R"j({"name": "R", "children": [{"name": "Main(Physics)", "children": [{"name": "MainTile", )j"
           R"j("components": [{"type": "TileMapView", "fields": {"sheet": ")j" +
           sheet + R"j("}}]}]}]})j";
  };
  for (const char* type : {"A", "B", "C"})
    Write(std::string("Config/Level/Tile_") + type, std::string(R"j([{"name": ")j") + type + R"j(_Hall"}])j");
  Write("Prefabs/Levels/Tile_A/A_Hall", room("Image/A/Tiles"));
  Write("Prefabs/Levels/Tile_B/B_Hall", room("Image/Nowhere/Tiles"));
  Write("Prefabs/Levels/Tile_C/C_Hall", room("Image/A/Tiles"));
  std::filesystem::create_directories(root_ / "Image/A");
  eng::Texture picture(8, 8);
  for (const char* name : {"Far", "Near", "Tiles"})
    ASSERT_TRUE(
        eng::WriteFileAtomic(root_ / "Image/A" / (std::string(name) + ".png"), eng::EncodePng(picture.image())));
  auto problems = ConfigCheck::Run();
  for (const char* a : {"Tile_A:", "Tile_A (", "Tile_A/", "Tile_A background"})
    EXPECT_FALSE(Mentions(problems, a)) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Tile_B (scene Level_B): no background of two or three parallax layers"));
  EXPECT_TRUE(Mentions(problems, "Tile_B/B_Hall: names the tile sheet \"Image/Nowhere/Tiles\", which does not exist"));
  EXPECT_TRUE(Mentions(problems, "Tile_C background: no sprite \"Image/C/Missing\""));
  EXPECT_TRUE(Mentions(problems, "Tile_C: its background layer \"Image/A/Far\" is Tile_A's"));
  EXPECT_TRUE(Mentions(problems, "Tile_C: its tile sheet \"Image/A/Tiles\" is Tile_A's"));
}

}  // namespace
