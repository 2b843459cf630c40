#include "game/windows/ui_controler.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/windows/touch_fixture.hpp"

namespace {

using eng::Vec2;

// The stick on a 1920 by 1080 screen, where its canvas units are screen pixels.
class StickTest : public touch_test::TouchWorld {
 protected:
  void SetUp() override {
    TouchWorld::SetUp();
    stick = panel->panel->transform.Find("DirBtn")->sceneObject()->Get<UI_Controler>();
    ASSERT_NE(stick, nullptr);
    centre = ScreenOf("DirBtn");
  }
  // Puts finger 0 down on the stick's centre, then moves it by (dx, dy) (y up) and runs a frame.
  void Press(Vec2 by) {
    Touch(0, centre, "begin");
    Frames(1);
    Drag(by);
  }
  void Drag(Vec2 by) {
    Touch(0, centre + Vec2{by.x, -by.y}, "move");
    Frames(1);
  }
  // The move entry pressed now (0 up, 1 right, 2 down, 3 left), with its state; -1 when none.
  std::pair<int, int> Pressed() const {
    for (int entry = 0; entry < 4; ++entry)
      if (int s = State(Move(entry)); s != GameInput::kIdle) return {entry, s};
    return {-1, GameInput::kIdle};
  }
  Vec2 Knob() const { return stick->controler->anchoredPosition(); }

  UI_Controler* stick = nullptr;
  Vec2 centre;
};

TEST(StickSector, AnglesMapToTheFourSectors) {
  struct Case {
    float angle;
    int dir;
  };
  const Case cases[] = {{180, 0}, {130, 0}, {230, 0},    {90, 3}, {50.5f, 3}, {129.9f, 3}, {270, 1}, {230.1f, 1},
                        {310, 1}, {360, 2}, {310.1f, 2}, {1, 2},  {44.9f, 2}, {45, 2},     {47, 2},  {50, 2}};
  for (const Case& c : cases) EXPECT_EQ(UI_Controler::Sector(c.angle), c.dir) << c.angle;
}

TEST_F(StickTest, AFingerPastTheMiddleRangePressesItsSectorsMoveKey) {
  struct Case {
    Vec2 by;
    int dir;  // -1: nothing pressed
  };
  const Case cases[] = {
      {{0, 150}, 0},
      {{0, 90}, -1},
      {{150, 0}, 1},
      {{0, -150}, 2},
      {{-150, 0}, 3},
      // The diagonals: up takes the upper two (its sector is the widest), down the lower two; a
      // finger exactly below and to the left lies in the band from 45 to 50 degrees.
      {{120, 120}, 0},
      {{-120, 120}, 0},
      {{-120, -120}, 2},
      {{120, -120}, 2},
      {{-60, -110}, 2},
      {{-110, -60}, 3},
      {{100, 0}, -1},
      {{101, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.by.x) + ", " + std::to_string(c.by.y));
    Press(c.by);
    EXPECT_EQ(Pressed().first, c.dir);
    if (c.dir != -1) {
      EXPECT_EQ(Pressed().second, GameInput::kDown) << "down in the first frame";
    }
    Frames(1);
    if (c.dir != -1) {
      EXPECT_EQ(Pressed().second, GameInput::kHeld) << "held after";
    }
    Touch(0, centre, "end");
    Frames(1);
    EXPECT_EQ(Pressed().first, -1) << "released with the finger";
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
  }
}

TEST_F(StickTest, TheKnobFollowsTheFingerWithinTheMaximumRange) {
  Press({400, 0});
  EXPECT_NEAR(Knob().x, 200, 0.01f);
  EXPECT_NEAR(Knob().y, 0, 0.01f);
  EXPECT_EQ(Pressed().first, 1);
  Drag({30, -40});
  EXPECT_NEAR(Knob().x, 30, 0.01f);
  EXPECT_NEAR(Knob().y, -40, 0.01f);
  EXPECT_EQ(Pressed().first, -1);
}

TEST_F(StickTest, BackOutOfTheCentreTheSameWayIsHeldAtOnce) {
  Press({0, 150});
  Frames(1);
  Drag({0, 20});
  EXPECT_EQ(Pressed().first, -1);
  Drag({0, 160});
  EXPECT_EQ(Pressed(), (std::pair{0, int{GameInput::kHeld}})) << "no down frame: the last direction stays";
  Drag({170, 0});
  EXPECT_EQ(Pressed(), (std::pair{1, int{GameInput::kDown}})) << "a new direction starts down";
}

TEST_F(StickTest, TheStickFollowsTheFingerThatPressedItNotAButtonFinger) {
  Touch(3, ScreenOf("BattleBtns/ActionBtns/AttackBtn"), "begin");
  Frames(1);
  Press({-150, 0});
  EXPECT_EQ(Pressed().first, 3);
  EXPECT_EQ(stick->touchIndex, 0);
  EXPECT_EQ(State(GameInput::attackKey()), GameInput::kHeld);
}

TEST_F(StickTest, AMoveKeyHeldOnTheKeyboardIsLeftAlone) {
  const eng::KeyCode right = Move(1);
  GameInput::SetKeyDown(right);
  GameInput::SetKeyHold(right, true);
  Press({0, 150});
  Frames(2);
  EXPECT_EQ(State(right), GameInput::kHeld);
  EXPECT_EQ(State(Move(0)), GameInput::kHeld);
}

TEST_F(StickTest, HidingTheBattleSetLetsGoOfTheStick) {
  Press({0, 150});
  panel->ChangeType(1);  // a window opens with the finger still down
  EXPECT_EQ(State(Move(0)), GameInput::kIdle);
  Frames(2);
  EXPECT_EQ(State(Move(0)), GameInput::kIdle);
  Touch(0, centre, "end");
  Frames(1);
  panel->ChangeType(0);
  Frames(1);
  EXPECT_FALSE(stick->isDown);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
}

}  // namespace
