// Key navigation between buttons: each direction, wrap-around, the diagonal pairs, passIndex,
// the scoring rules and the allowed directions.
#include "game/ui/find_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::KeyCode;

// Up, right, down and left, by the move binding (W, D, S, A) or by the arrow keys.
enum Dir { U = 1, R = 2, D = 4, L = 8, ArrowU = 16, ArrowR = 32 };

class FindButtonTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    GameInput::init();
    canvas = eng::SceneObject::Create("Canvas");
    canvas->Add<eng::UiRect>();
    canvas->Add<eng::Canvas>();
    Frames(1);
  }
  /// Buttons at canvas positions, listed in order.
  void Buttons(const std::vector<eng::Vec2>& at) {
    nodes.clear();
    for (eng::Vec2 p : at) {
      auto* o = eng::SceneObject::Create("Btn" + std::to_string(nodes.size()), canvas);
      o->Add<eng::UiRect>()->SetAnchoredPosition(p);
      nodes.push_back(&o->transform);
    }
  }
  /// Presses `keys` for one call of Find and releases them again.
  eng::Transform* Press(int keys, int& index, int dirType = 2, int passIndex = -1, bool isFindNear = false) {
    const auto& move = GameInput::moveKey();
    std::vector<KeyCode> down;
    if (keys & U) down.push_back(move[0]);
    if (keys & R) down.push_back(move[1]);
    if (keys & D) down.push_back(move[2]);
    if (keys & L) down.push_back(move[3]);
    if (keys & ArrowU) down.push_back(KeyCode::UpArrow);
    if (keys & ArrowR) down.push_back(KeyCode::RightArrow);
    for (KeyCode k : down) GameInput::SetKeyDown(k);
    eng::Transform* found = UIHelper::FindButton::Find(nodes, index, dirType, passIndex, isFindNear);
    for (KeyCode k : down) GameInput::SetKeyUp(k, true);
    return found;
  }
  eng::SceneObject* canvas = nullptr;
  std::vector<eng::Transform*> nodes;
};

// A 3 x 3 grid, 100 units apart, listed row by row from the top left:
//   0 1 2
//   3 4 5
//   6 7 8
const std::vector<eng::Vec2> kGrid = {{-100, 100}, {0, 100},     {100, 100}, {-100, 0},  {0, 0},
                                      {100, 0},    {-100, -100}, {0, -100},  {100, -100}};

TEST_F(FindButtonTest, GridMoves) {
  struct Case {
    const char* what;
    int from, keys, dirType, passIndex, expect;
  };
  const Case cases[] = {
      {"right", 4, R, 2, -1, 5},
      {"left", 4, L, 2, -1, 3},
      {"up", 4, U, 2, -1, 1},
      {"down", 4, D, 2, -1, 7},
      {"the up arrow key", 4, ArrowU, 2, -1, 1},
      {"the right arrow key", 4, ArrowR, 2, -1, 5},
      {"right on the right edge wraps to the first leftmost", 5, R, 2, -1, 0},
      {"left on the left edge wraps to the first rightmost", 3, L, 2, -1, 2},
      {"up on the top wraps to the first lowest", 1, U, 2, -1, 6},
      {"down on the bottom wraps to the first highest", 7, D, 2, -1, 0},
      {"right with up goes right, scored from the diagonal point", 4, R | U, 2, -1, 5},
      {"left with down goes left", 4, L | D, 2, -1, 3},
      {"right with down on the right edge finds nothing and stays", 5, R | D, 2, -1, 5},
      {"left with up on the left edge finds nothing and stays", 3, L | U, 2, -1, 3},
      {"right with up on the right edge wraps", 5, R | U, 2, -1, 0},
      {"left with down on the left edge wraps", 3, L | D, 2, -1, 2},
      {"up with down cancels to left and right only", 4, U | D | R, 2, -1, 5},
      {"passIndex is never a neighbour", 4, R, 2, 5, 2},
      {"but the wrap-around may choose it", 5, R, 2, 0, 0},
      {"dirType 1 takes left and right", 4, R, 1, -1, 5},
      {"dirType 0 takes up and down", 4, U, 0, -1, 1},
  };
  Buttons(kGrid);
  for (const Case& c : cases) {
    int index = c.from;
    eng::Transform* found = Press(c.keys, index, c.dirType, c.passIndex);
    EXPECT_EQ(index, c.expect) << c.what;
    EXPECT_EQ(found, nodes[static_cast<std::size_t>(c.expect)]) << c.what;
  }
}

TEST_F(FindButtonTest, NothingMovesWithoutAnAllowedKey) {
  struct Case {
    const char* what;
    int keys, dirType;
  };
  const Case cases[] = {
      {"no key", 0, 2},
      {"dirType 1 ignores up", U, 1},
      {"dirType 0 ignores right", R, 0},
      {"another dirType moves nothing", R, 3},
      {"left and right together", L | R, 1},
  };
  Buttons(kGrid);
  for (const Case& c : cases) {
    int index = 4;
    EXPECT_EQ(Press(c.keys, index, c.dirType), nullptr) << c.what;
    EXPECT_EQ(index, 4) << c.what;
  }
  int bad = 9;
  EXPECT_EQ(Press(R, bad), nullptr) << "an index outside the list";
}

TEST_F(FindButtonTest, ScoringRules) {
  // A button level with the selection but less than one step (10 units) away is passed over.
  Buttons({{0, 0}, {5, 0}, {60, 0}});
  int index = 0;
  Press(R, index);
  EXPECT_EQ(index, 2);

  // Straight distance prefers the near button off the row; with isFindNear the sideways offset
  // weighs 1.5 times, and the far button on the row wins.
  Buttons({{0, 0}, {100, 0}, {40, 45}});
  index = 0;
  Press(R, index, 2, -1, false);
  EXPECT_EQ(index, 2);
  index = 0;
  Press(R, index, 2, -1, true);
  EXPECT_EQ(index, 1);

  // Equal scores go to the earlier button.
  Buttons({{0, 0}, {50, 30}, {50, -30}});
  index = 0;
  Press(R, index);
  EXPECT_EQ(index, 1);
}

}  // namespace
