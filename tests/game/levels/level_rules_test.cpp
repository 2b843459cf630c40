// The tile catalogue records, the choice rules, room placement, the corridor pass and the
// monster markers, on the small fixture catalogue.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/configs.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_monster_data.hpp"
#include "tests/game/levels/level_fixture.hpp"

namespace level_test {
namespace {

using Dir = LevelDirEnums;
using LM = LevelManager;

// Takes the parsed value without checking for failure, so the text must be well-formed JSON.
JsonData Json(std::string_view text) { return JsonData::Parse(text).Value(); }

// Reads each array element as one opening through the generator's own ReadNode. "[[[0, 4], [0,
// 0]]]" is a single opening with the corners (0, 4) and (0, 0), the first of them becoming aPos.
eng::List<std::shared_ptr<LevelNodeData>> Openings(std::string_view side, std::string_view json) {
  eng::List<std::shared_ptr<LevelNodeData>> out;
  JsonData list = Json(json);
  for (int i = 0; i < list.Count(); ++i) out.Add(LM::ReadNode(list.At(i).Value(), side).Value());
  return out;
}

using CatalogueTest = LevelWorld;

TEST_F(CatalogueTest, RoomsAreReadWithTheirOpeningsOrBrokenRoomsAreNamed) {
  auto room = LM::ReadTile(Json(R"({"name": "R", "size": [24, 12], "pos": {"FRONT": [[[24, 7], [24, 3]]],
      "BACK": [[[0, 4], [0, 0]], [[0, 11], [0, 8]]], "LEFT": [[[1, 1], [0, 0]]]}})"));
  ASSERT_TRUE(room.Ok()) << room.Error();
  EXPECT_EQ(room.Value()->size->x, 24);
  EXPECT_EQ(room.Value()->size->y, 12);
  EXPECT_EQ(room.Value()->front.size(), 1u);
  EXPECT_EQ(room.Value()->back.size(), 2u);
  EXPECT_EQ(room.Value()->back[1]->type, Dir::BACK);
  EXPECT_EQ(room.Value()->back[1]->aPos->y, 11);
  // dirCount counts sides that have openings, not the openings themselves: one at the front and
  // two at the back make 2.
  EXPECT_EQ(LM::dirCount(*room.Value()), 2) << "the fifth key gives no openings";
  EXPECT_EQ(LM::dirCount(*LM::ReadTile(Json(R"({"name": "E", "size": [1, 1], "pos": {}})")).Value()), 0);

  // Each row spoils one thing and pairs it with the text the error must contain. In the last one
  // the opening has corner 0 but no corner 1.
  const char* broken[][2] = {
      {R"({"size": [1, 1], "pos": {}})", "lacks \"name\""},
      {R"({"name": "A", "pos": {}})", "lacks \"size\""},
      {R"({"name": "A", "size": [1, 1]})", "lacks \"pos\""},
      {R"({"name": "A", "size": ["x", 1], "pos": {}})", "broken \"size\""},
      {R"({"name": "A", "size": [1, 1], "pos": {"TOP": [[[1, 1]]]}})", "lacks corner 1"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c[0]);
    auto bad = LM::ReadTile(Json(c[0]));
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().find(c[1]), std::string::npos) << bad.Error();
  }
  // A catalogue must be an array at the top level. An empty array is still a valid catalogue, with
  // no rooms.
  EXPECT_FALSE(LM::ReadCatalogue(Json(R"({"rooms": []})")).Ok());
  EXPECT_EQ(LM::ReadCatalogue(Json("[]")).Value().size(), 0u);
}

TEST_F(CatalogueTest, OpeningsFitByEqualSignedExtentAndShiftByTheirLowestCorners) {
  // FindNode takes the placed room's openings first and the candidate's second. The 99s are a
  // marker that shows whether a call wrote the shift, which is the placed lowest corner minus the
  // candidate's: 0 - 3 = -3 in the first check.
  eng::Vec2 diff{99, 99};
  // 4 against 4 fits; the candidate is shifted down by 3 so the lowest corners meet.
  EXPECT_TRUE(LM::FindNode(Openings("BACK", "[[[0, 4], [0, 0]]]"), Openings("FRONT", "[[[24, 7], [24, 3]]]"),
                           Dir::FRONT, diff));
  EXPECT_EQ(diff.x, 0);
  EXPECT_EQ(diff.y, -3);
  diff = {99, 99};
  // Both openings span 4 cells, but the placed one lists its lower corner first. Its extent is 0 -
  // 4 = -4 against 4 - 0 = 4, so they do not fit.
  EXPECT_FALSE(LM::FindNode(Openings("BACK", "[[[0, 0], [0, 4]]]"), Openings("FRONT", "[[[24, 4], [24, 0]]]"),
                            Dir::FRONT, diff));
  EXPECT_EQ(diff.x, 99) << "no shift on a miss";
  // Vertical sides compare widths and shift in x.
  EXPECT_TRUE(
      LM::FindNode(Openings("TOP", "[[[8, 8], [4, 8]]]"), Openings("DOWN", "[[[6, 0], [2, 0]]]"), Dir::TOP, diff));
  // Both are 4 wide (8 - 4 and 6 - 2), and the lowest corners give 4 - 2 = 2.
  EXPECT_EQ(diff.x, 2);
  EXPECT_EQ(diff.y, 0);
  // Every placed opening needs a partner; extra candidate openings are fine.
  EXPECT_FALSE(LM::FindNode(Openings("TOP", "[[[8, 8], [4, 8]], [[12, 8], [10, 8]]]"),
                            Openings("DOWN", "[[[6, 0], [2, 0]]]"), Dir::TOP, diff));
  EXPECT_TRUE(LM::FindNode(Openings("TOP", "[[[8, 8], [4, 8]]]"),
                           Openings("DOWN", "[[[6, 0], [2, 0]], [[12, 0], [9, 0]]]"), Dir::TOP, diff));
  // A corner at exactly -1 reads as unset: the next opening's 5 replaces it, so the shift is 5 - 0.
  EXPECT_TRUE(LM::FindNode(Openings("BACK", "[[[0, 1], [0, -1]], [[0, 7], [0, 5]]]"),
                           Openings("FRONT", "[[[9, 2], [9, 0]]]"), Dir::BACK, diff));
  // Both placed openings are 2 high (1 - -1 and 7 - 5) and pair with the same candidate opening,
  // so one candidate opening can serve two placed ones.
  EXPECT_EQ(diff.y, 5);
}

// Asks GetRandomTile for one room at a time. An accepted pick also updates the generator's
// counters and lists, so the picks within a test build on each other and their order matters.
class RulesTest : public LevelWorld {
 protected:
  // All candidates stand at the same position, as alternatives for one cell.
  std::vector<LM::LinkPtr> Candidates(std::initializer_list<const char*> names, POINT pos) {
    std::vector<LM::LinkPtr> out;
    for (const char* n : names) out.push_back(Link(n, pos));
    return out;
  }
  // The name GetRandomTile picks from these candidates (or "" when it refuses them all).
  std::string Pick(std::initializer_list<const char*> names, POINT pos, Dir type = Dir::FRONT) {
    // New links and a new list are made for each pick, so nothing a call does to them reaches the
    // next one. What carries over is LevelManager's static state.
    auto list = Candidates(names, pos);
    auto pick = LM::GetRandomTile(from, pos, list, static_cast<int>(type));
    return pick ? pick->tileData->name : std::string();
  }
  void SetUp() override {
    LevelWorld::SetUp();
    from = Link("Fix_Hall_A", {0, 0});
  }
  LM::LinkPtr from;
};

TEST_F(RulesTest, TheEndRoomComesOnceTheStageIsLongEnough) {
  EditScene("Fix_Straight", [](CFGName::Scenes& s) { s.maxCount = 10; });
  LM::nowCount = 8;
  // nowCount holds the rooms placed before this pick, so 8 makes this the ninth of 10, which is
  // too early for the end room. The pick raises it to 9, and the next one is then allowed to end
  // the stage.
  EXPECT_EQ(Pick({"Fix_End", "Fix_Hall_B"}, {5, 0}), "Fix_Hall_B");
  EXPECT_FALSE(LM::isEndCreate);
  EXPECT_EQ(LM::nowCount, 9);
  EXPECT_EQ(Pick({"Fix_Hall_B", "Fix_End"}, {6, 0}), "Fix_End") << "the tenth placed room may end the stage";
  EXPECT_TRUE(LM::isEndCreate);
  EXPECT_EQ(LM::nowCount, 10);
  EXPECT_EQ(Pick({"Fix_End", "Fix_Hall_C"}, {7, 0}), "Fix_Hall_C") << "one end room only";
  // Each of the three accepted picks was filed as a link, the end room included.
  EXPECT_EQ(LM::linkDataList.size(), 3u);
}

TEST_F(RulesTest, KindsAreFilteredByTheirRules) {
  // The first portal room can come for the third placed room at the earliest.
  LM::nowCount = 1;
  // This is the second placed room, so the portal room is dropped. The pick brings nowCount to 2,
  // which makes the next one the third and lets the portal room through.
  EXPECT_EQ(Pick({"Fix_Portal", "Fix_Hall_B"}, {2, 0}), "Fix_Hall_B");
  EXPECT_EQ(Pick({"Fix_Hall_C", "Fix_Portal"}, {3, 0}), "Fix_Portal");
  EXPECT_EQ(LM::portaList, std::vector<int>{3});
  EXPECT_EQ(LM::portaPosList, std::vector<POINT>{POINT(3, 0)});
  // A cap at pos.x <= minX is taken at once; further right caps give way while others remain.
  EXPECT_EQ(Pick({"Fix_Hall_B", "Fix_Cap_Front"}, {0, 0}), "Fix_Cap_Front");
  EXPECT_EQ(Pick({"Fix_Cap_Front", "Fix_Hall_B"}, {4, 0}), "Fix_Hall_B");
  // One candidate left stays whatever it is.
  EXPECT_EQ(Pick({"Fix_Cap_Front"}, {5, 0}), "Fix_Cap_Front");
  // Start rooms are never chosen; with nothing else the choice is refused.
  EXPECT_EQ(Pick({"Fix_Start"}, {5, 0}), "");
  // A room with a left opening hangs above or below only when building backwards; the last
  // candidate stays whatever it is.
  EXPECT_EQ(Pick({"Fix_Hall_B", "Fix_Hall_C"}, {1, 1}, Dir::TOP), "Fix_Hall_C");
  // Variety: a used ordinary room gives way while another remains.
  LM::useTileList = {"Fix_Hall_B"};
  // The choice is random, so a single pick could give Fix_Hall_C by luck. At even odds, 20 in a
  // row would happen about once in a million without the rule.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Pick({"Fix_Hall_B", "Fix_Hall_C"}, {6, 0}), "Fix_Hall_C");
}

TEST_F(RulesTest, TheEliteComesInTheMiddleOfTheStageOnce) {
  EditScene("Fix_Straight", [](CFGName::Scenes& s) { s.maxCount = 10; });
  int early = 0, late = 0;
  // Asking 200 times shows that chance does not change the answer at either place: x = 3 is
  // refused each time and x = 8 is granted each time, in a stage of 10.
  for (int i = 0; i < 200; ++i) {
    early += LM::isCanCreateElite({3, 0});
    late += LM::isCanCreateElite({8, 0});
  }
  EXPECT_EQ(early, 0);
  EXPECT_EQ(late, 200);
  EXPECT_EQ(Pick({"Fix_Elite", "Fix_Hall_B"}, {3, 0}), "Fix_Hall_B") << "refused elites are dropped";
  EXPECT_EQ(Pick({"Fix_Hall_B", "Fix_Elite"}, {8, 0}), "Fix_Elite");
  // The elite was the second room picked, hence 2. The 400 questions in the loop above placed
  // nothing and left the count alone.
  EXPECT_EQ(LM::eliteIndex, 2);
  EXPECT_EQ(LM::elitePos, POINT(8, 0));
  // With one elite recorded, a later position is refused too.
  EXPECT_FALSE(LM::isCanCreateElite({9, 0}));
}

TEST_F(RulesTest, NeighbourFitRefusesRoomsThatWouldNotMeetTheirNeighbours) {
  UseScene("Fix_Back");
  // isRemoveTile answers true when the candidate must be dropped.
  EXPECT_TRUE(LM::isRemoveTile({0, -3}, *Room("Fix_Pit"), 0)) << "a floor opening below minY";
  // `around` gives the neighbours by their offset from the candidate's cell (0, 0), and `removed`
  // is the expected answer.
  struct Case {
    const char* what;
    const char* room;
    Dir type;
    std::map<std::pair<int, int>, const char*> around;
    bool removed;
  };
  // Rows two and three differ in direction alone: Fix_Hall_A beside Fix_Cap_Front is dropped when
  // coming from TOP and kept when coming from FRONT.
  const Case cases[] = {
      {"left neighbour with a fitting right side", "Fix_Hall_A", Dir::TOP, {{{-1, 0}, "Fix_Cap_Back"}}, false},
      {"left neighbour without a right side", "Fix_Hall_A", Dir::TOP, {{{-1, 0}, "Fix_Cap_Front"}}, true},
      {"the left side is not asked on a right side", "Fix_Hall_A", Dir::FRONT, {{{-1, 0}, "Fix_Cap_Front"}}, false},
      {"upper neighbour without a floor opening", "Fix_Shaft", Dir::FRONT, {{{0, 1}, "Fix_Hall_B"}}, true},
      {"upper neighbour with a fitting floor opening", "Fix_Shaft", Dir::FRONT, {{{0, 1}, "Fix_Pit"}}, false},
      {"a floor below without a ceiling opening", "Fix_Pit", Dir::FRONT, {{{0, -1}, "Fix_Hall_B"}}, true},
      {"a floor below whose ceiling opening meets ours", "Fix_Pit", Dir::FRONT, {{{0, -1}, "Fix_Shaft"}}, false},
      {"a solid floor over a ceiling opening", "Fix_Hall_C", Dir::FRONT, {{{0, -1}, "Fix_Shaft"}}, true},
      {"nothing around", "Fix_Cross", Dir::DOWN, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neighbours left from the previous case would otherwise take part in this one.
    LM::tilePosDic.clear();
    // The neighbour is found by its key in the map, so the link's own position can stay empty.
    for (const auto& [cell, name] : c.around) LM::tilePosDic[POINT(cell.first, cell.second)] = Link(name, {});
    EXPECT_EQ(LM::isRemoveTile({0, 0}, *Room(c.room), static_cast<int>(c.type)), c.removed);
  }
  UseScene("Fix_Straight");
  EXPECT_FALSE(LM::isRemoveTile({0, 0}, *Room("Fix_Hall_C"), 0)) << "only asked when building backwards";
}

TEST_F(RulesTest, TheClosureTestFindsOpenEndsButSkipsColumnOneAndRowZero) {
  UseScene("Fix_Back");
  auto hall = Link("Fix_Hall_A", {2, 1});
  // isPassTest returns true when it finds an open end. The hall is the one link listed here, so
  // the neighbours added below serve as partners and their own far sides are not examined.
  LM::linkDataList = {hall};
  EXPECT_TRUE(LM::isPassTest()) << "both sides open";
  LM::tilePosDic[POINT(3, 1)] = Link("Fix_Hall_B", {3, 1});
  LM::tilePosDic[POINT(1, 1)] = Link("Fix_Hall_C", {1, 1});
  EXPECT_FALSE(LM::isPassTest());
  LM::tilePosDic[POINT(3, 1)] = Link("Fix_Start", {3, 1});
  EXPECT_TRUE(LM::isPassTest()) << "the right neighbour has no left opening";
  hall->pos = {1, 1};
  EXPECT_FALSE(LM::isPassTest()) << "x = 1 is exempt";
  hall->pos = {4, 0};
  EXPECT_FALSE(LM::isPassTest()) << "y = 0 is exempt";
  // Back at (2, 1) the map still holds Fix_Start on the right, which counted as an open end above.
  // The linked cap is what turns the answer to false.
  hall->pos = {2, 1};
  LM::LinkData::Link(hall, Dir::FRONT, Link("Fix_Cap_Front", {3, 1}));
  EXPECT_FALSE(LM::isPassTest()) << "a side closed by a cap is not examined";
}

using PlacementTest = LevelWorld;

TEST_F(PlacementTest, RoomsArePlacedDepthFirstBesideAboveAndBelowTheirParents) {
  auto start = Link("Fix_Start_Up", {0, 0});
  auto right = Link("Fix_Pit", {1, 0});
  // This shift adds to the place beside the parent, giving (12, 2), and carries on to the rooms
  // hung from this one: the shaft lands at 2 - 8 = -6, and the cap beside it is at -6 too.
  right->diff = std::make_shared<MyVector3>(0, 2, 0);
  auto below = Link("Fix_Shaft", {1, -1});
  auto above = Link("Fix_Pit", {0, 1});
  auto rightOfBelow = Link("Fix_Cap_Front", {2, -1});
  LM::LinkData::Link(start, Dir::FRONT, right);
  LM::LinkData::Link(right, Dir::DOWN, below);
  LM::LinkData::Link(below, Dir::FRONT, rightOfBelow);
  LM::LinkData::Link(start, Dir::TOP, above);
  LM::CreateTile(start, nullptr, {0, 0, 0}, 0);
  // Child order: the start, its right subtree depth first, then above.
  const std::vector<std::pair<std::string, eng::Vec3>> expected = {
      {"Fix_Start_Up", {0, 0, 0}},    {"Fix_Pit", {12, 2, 0}}, {"Fix_Shaft", {12, -6, 0}},
      {"Fix_Cap_Front", {24, -6, 0}}, {"Fix_Pit", {0, 8, 0}},
  };
  // The loop below indexes the children by the expected list, so a wrong count has to stop the
  // test here.
  ASSERT_EQ(terrain->children().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const eng::SceneObject& room = *terrain->children()[i];
    // Compares just the start of the name, so a built room's name may carry a suffix.
    EXPECT_EQ(room.name.substr(0, expected[i].first.size()), expected[i].first);
    EXPECT_EQ(room.transform.localPosition, expected[i].second);
  }
  EXPECT_FALSE(terrain->children()[1]->transform.Find("Monsters")->sceneObject()->IsActiveSelf());
  // Placement also writes the position back into the link.
  EXPECT_EQ(below->locaPos->y, -6);
  // Built links are not built again until their marks are cleared.
  LM::CreateTile(start, nullptr, {0, 0, 0}, 0);
  EXPECT_EQ(terrain->children().size(), expected.size());
  LM::RsetCreateState(start);
  for (const auto& link : Reachable(start)) EXPECT_FALSE(link->isCreate);
}

TEST_F(PlacementTest, CorridorsOpenTheBlackCoverOfOtherRoomsAndOwnOnesWhenBuildingBackwards) {
  // Builds a room with a painted corridor map and a cover over (0, 0) and the row y = 2 from x = 0
  // to 11. It returns the cover, because that is the map SetBlack is expected to open.
  auto makeRoom = [&](const char* name, float x, const std::vector<eng::CellPos>& corridor) {
    eng::SceneObject* room = eng::SceneObject::Create(name, terrain);
    room->transform.SetLocalPosition({x, 0, 0});
    auto* map =
        eng::SceneObject::Create("Corridor", eng::SceneObject::Create("CorridorLayer", room))->Add<eng::TileMap>();
    for (auto c : corridor) map->SetCell(c.x, c.y, 0, 0);
    auto* cover = eng::SceneObject::Create("Cover", eng::SceneObject::Create("Blacks", room))->Add<eng::TileMap>();
    cover->SetCell(0, 0, 0, 0);
    for (int cx = 0; cx < 12; ++cx) cover->SetCell(cx, 2, 0, 0);
    return cover;
  };
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    // Removes the rooms of the previous round, whose corridors would otherwise be scanned again.
    Sundries::ChildClear(&terrain->transform, true);
    EditScene("Fix_Straight", [back](CFGName::Scenes& s) { s.isCanCreateBack = back; });
    // A's corridor reaches one cell into B; B's own corridor paints that stage cell second.
    // Corridor maps are painted from (0, 0): the scan stops at the painted size.
    eng::TileMap* a = makeRoom("A", 0, {{0, 0}, {11, 2}, {12, 2}});
    eng::TileMap* b = makeRoom("B", 12, {{0, 0}, {0, 2}});
    LM::SetBlack();
    // A stands at x = 0 and B at x = 12, so A's corridor cell (12, 2) and B's (0, 2) are the same
    // stage cell. A comes first and owns it, which makes it another room's corridor to B, and B's
    // cover opens there in both modes.
    EXPECT_FALSE(b->HasCell(0, 2)) << "A owns the cell, so B's cover opens";
    EXPECT_TRUE(b->HasCell(1, 2));
    EXPECT_EQ(a->HasCell(11, 2), !back) << "A's own corridor opens its cover only when building backwards";
    // No corridor covers this cell, so the cover stays.
    EXPECT_TRUE(a->HasCell(10, 2));
  }
}

using MonsterTest = LevelWorld;

TEST_F(MonsterTest, MarkersBecomeMonstersOfTheirIdOrAFittingRandomOne) {
  eng::SceneObject* room = eng::SceneObject::Create("Room", terrain);
  eng::SceneObject* group = eng::SceneObject::Create("Monsters", room);
  // The ranges are the same for all markers and are checked later on the monster made from the
  // first. Just the marker with id 7 is frozen.
  auto marker = [&](const char* name, int eid, Level_MonsterData::MonsterType type, int rank, eng::Vec3 at) {
    eng::SceneObject* m = eng::SceneObject::Create(name, group);
    m->transform.SetLocalPosition(at);
    auto* d = m->Add<Level_MonsterData>();
    d->eid = eid;
    d->type = type;
    d->rank = rank;
    d->alertRange = 7;
    d->patroMin = -2;
    d->patroMax = 3;
    d->isFrozen = eid == 7;
    return d;
  };
  // An id of its own decides the monster: type and rank here are the same as on "Nothing", which
  // finds no match, yet this marker still becomes row 7.
  marker("Fixed", 7, Level_MonsterData::MonsterType::飞行, 9, {1, 2, 0});
  const Level_MonsterData* random = marker("Random", -1, Level_MonsterData::MonsterType::近战, 0, {3, 2, 0});
  marker("Nothing", -1, Level_MonsterData::MonsterType::飞行, 9, {5, 2, 0});
  marker("Unmakeable", 999, Level_MonsterData::MonsterType::近战, 0, {7, 2, 0});
  // An eid of -1 asks for a random fitting row. A hundred draws make it very unlikely that one of
  // the two rows fails to turn up.
  std::set<int> drawn;
  for (int i = 0; i < 100; ++i) drawn.insert(random->GetMonsterID());
  EXPECT_EQ(drawn, (std::set<int>{0, 4})) << "melee rank 0 random rows of scene type 1";

  LM::CreateMonsters(room);
  EXPECT_TRUE(log->HasError("Room|Nothing没有合适的匹配怪物"));
  EXPECT_TRUE(log->HasError("monster 999 of \"Room|Unmakeable\" cannot be made"));
  // Four markers give three monsters, in marker order: "Nothing" logs an error but falls back to
  // row 4, while "Unmakeable" logs one and yields none.
  ASSERT_EQ(team2->children().size(), 3u);
  const eng::SceneObject& golem = *team2->children()[0];
  EXPECT_EQ(golem.name.rfind("Enemy_Golem", 0), 0u) << golem.name;
  // The room was left at the origin, so the marker's local position is also the expected world
  // position.
  EXPECT_EQ(golem.transform.position(), (eng::Vec3{1, 2, 0}));
  const CharacterEntity* c = golem.Get<CharacterEntity>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->alertRange, 7);
  EXPECT_EQ(c->patroMin, -2);
  EXPECT_EQ(c->patroMax, 3);
  EXPECT_TRUE(c->isFrozen);
  EXPECT_EQ(c->eid, 7);
  const eng::SceneObject& drawnOne = *team2->children()[1];
  const int drawnEid = drawnOne.Get<CharacterEntity>()->eid;
  // Either row may have been drawn, so the check ties the template to the id: a goblin must carry
  // 4, any other monster 0.
  EXPECT_EQ(drawnEid, drawnOne.name.rfind("Enemy_Goblin", 0) == 0 ? 4 : 0) << drawnOne.name;
  const eng::SceneObject& fallback = *team2->children()[2];
  EXPECT_EQ(fallback.name.rfind("Enemy_Goblin", 0), 0u) << "no fitting monster: row 4";
  EXPECT_EQ(fallback.Get<CharacterEntity>()->eid, 4) << "the goblin template is shared and carries another id";
  // A marker that produced its monster is switched off.
  EXPECT_FALSE(group->children()[0]->IsActiveSelf());
  EXPECT_TRUE(group->children()[3]->IsActiveSelf()) << "the skipped marker stays";

  // A room without a "Monsters" group is accepted and adds nothing.
  eng::SceneObject* bare = eng::SceneObject::Create("Bare", terrain);
  LM::CreateMonsters(bare);
  EXPECT_EQ(team2->children().size(), 3u);
}

}  // namespace
}  // namespace level_test
