// The test stage played by touch alone, from a recorded input script that the game replays too:
// a first tap shows the touch controls, the stick walks the player right and left, the jump
// button jumps and the attack button swings; and the drop button's drop.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/scripted/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "game/windows/ui_game_input.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

constexpr const char* kTouchScript = "tests/fixtures/input/test_stage_touch.txt";
// Top of the one-way platform in the middle of the room.
constexpr float kPlatformY = 1;
// Frames of the script's touches.
constexpr int kShown = 12, kRightFrom = 32, kLeftFrom = 90, kLetGo = 150, kJumpAt = 170, kAttackFrom = 260,
              kAttackTo = 400, kEnd = 430;

class TouchStageTest : public PlayerWorld {
 protected:
  struct Step {
    eng::Vec3 pos;
    bool stand = false;
    bool attacking = false;
    std::string state;
  };
  static eng::Vec2 ScreenOf(const std::string& path) {
    UI_GameInput* panel = UI_GameInput::instance();
    eng::Transform* t = panel ? panel->panel->transform.Find(path) : nullptr;
    if (!t) return {};
    return t->sceneObject()->GetInParent<eng::Canvas>()->WorldToScreen(t->position());
  }
};

TEST_F(TouchStageTest, TheTouchScriptWalksRightAndLeftJumpsAndAttacks) {
  ReplayFile(kTouchScript);
  Frames(1);
  CharacterEntity* player = PlayerController::instance()->entity.Get();
  ASSERT_NE(player, nullptr);
  std::vector<Step> steps(kEnd);
  float panelAlpha = -1;
  for (int frame = 1; frame < kEnd; ++frame) {
    Frames(1);
    steps[frame] = {Pos(player), player->rigidbodyCtrl->isStand(), player->isAttack, player->state()};
    if (frame == kShown + 2) panelAlpha = UI_GameInput::instance()->panel->Get<eng::UiGroupAlpha>()->alpha;
  }
  // The first tap showed the controls, which a desktop keeps hidden until then.
  EXPECT_EQ(panelAlpha, 1);
  EXPECT_EQ(UI_GameInput::instance()->lastType, 0);

  // The stick right: the player runs right for about a second, more than a unit.
  const float floorY = steps[kRightFrom].pos.y;
  EXPECT_NEAR(floorY, kFloorY, 0.05f);
  EXPECT_EQ(steps[kLeftFrom - 5].state, "Run");
  EXPECT_GT(steps[kLeftFrom].pos.x - steps[kRightFrom].pos.x, 1.0f);
  // The stick left: back the other way, past where it started; letting go stops it.
  EXPECT_EQ(steps[kLetGo - 5].state, "Run");
  EXPECT_LT(steps[kLetGo].pos.x, steps[kLeftFrom].pos.x - 1.0f);
  EXPECT_LT(steps[kLetGo].pos.x, steps[kRightFrom].pos.x);
  EXPECT_EQ(steps[kJumpAt - 2].state, "Stand");
  EXPECT_NEAR(steps[kJumpAt - 2].pos.x, steps[kLetGo + 10].pos.x, 0.05f);

  // The jump button: up two units or more (held, it jumps higher), and down again.
  float peak = floorY;
  for (int f = kJumpAt; f < kAttackFrom; ++f) peak = std::max(peak, steps[f].pos.y);
  EXPECT_GE(peak - floorY, 2.0f);
  EXPECT_EQ(steps[kJumpAt + 3].state, "Jump");
  EXPECT_TRUE(steps[kAttackFrom - 1].stand);

  // The attack button: the player swings while it is held and stops after it is let go.
  int swinging = 0;
  for (int f = kAttackFrom; f < kAttackTo; ++f)
    if (steps[f].attacking && steps[f].state.rfind("Attack", 0) == 0) ++swinging;
  EXPECT_GT(swinging, 30);
  EXPECT_FALSE(steps[kAttackFrom - 1].attacking);
  EXPECT_EQ(steps[kEnd - 1].state, "Stand");
  EXPECT_FALSE(steps[kEnd - 1].attacking);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

// The drop button calls the controller's drop: on the one-way platform, a drop through it (the
// drop attack in the air is not built yet).
TEST_F(TouchStageTest, TheDropButtonDropsThroughThePlatformAndWritesNoKey) {
  CharacterEntity* player = StartPlayer({0, kPlatformY + 0.5f});
  ASSERT_NEAR(Pos(player).y, kPlatformY, 0.05f);
  UI_GameInput::lastInput = UI_GameInput::LastInput::Touch;
  Frames(2);
  const eng::Vec2 at = ScreenOf("BattleBtns/ActionBtns/Down");
  const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
  auto script = std::make_unique<eng::ScriptedInput>();
  ASSERT_TRUE(script->Parse("@0 touch 0 begin " + xy + "\n@3 touch 0 end " + xy + "\n"));
  eng::InputSystem::SetBackend(std::move(script));
  Frames(2);
  EXPECT_EQ(GameInput::keyState[GameInput::dashKey().at(0)], GameInput::kIdle);
  Seconds(1);
  EXPECT_LT(Pos(player).y, kPlatformY - 2);
  EXPECT_EQ(GameInput::keyState[GameInput::dashKey().at(0)], GameInput::kIdle);
}

}  // namespace
}  // namespace combat_test
