/*
 * Turns the direction keys pressed this frame into a move from one button to another, working on
 * the nodes' positions alone. Find builds a step from the keys, scores the buttons lying beyond
 * that step and takes the lowest score; if none lies there, a second pass looks for the button at
 * the opposite edge. Nothing is kept between calls: the selection lives in the caller's
 * targetIndex.
 */
#include "game/ui/find_button.hpp"

#include <cmath>
#include <limits>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "game/ui/ui_manager.hpp"

namespace UIHelper {

namespace {

// The calls below fix the order of the move keys: 0 up, 1 right, 2 down, 3 left. An index past the
// end of the key array leaves just the arrow key.
bool Pressed(std::size_t moveIndex, eng::KeyCode arrow) {
  const GameInput::KeyArray& keys = GameInput::moveKey();
  return (moveIndex < keys.size() && GameInput::GetSingleKeyDown(keys[moveIndex])) ||
         GameInput::GetSingleKeyDown(arrow);
}

}  // namespace

eng::Transform* FindButton::Find(const std::vector<eng::Transform*>& posList, int& targetIndex, int dirType,
                                 int passIndex, bool isFindNear) {
  if (targetIndex < 0 || targetIndex >= static_cast<int>(posList.size())) return nullptr;
  eng::Transform* selected = posList[static_cast<std::size_t>(targetIndex)];
  if (!selected) return nullptr;

  eng::UiRect* root = UIManager::canvas();
  // Node positions include the canvas scale, so the step of 10 is scaled to match; without a
  // canvas it stays 10.
  const float a = (root ? root->transform().localScale.x : 1.0f) * 10.0f;
  eng::Vec2 d{};
  if (dirType == 0 || dirType == 2) {
    if (Pressed(0, eng::KeyCode::UpArrow)) d.y += a;
    if (Pressed(2, eng::KeyCode::DownArrow)) d.y -= a;
  }
  if (dirType == 1 || dirType == 2) {
    if (Pressed(3, eng::KeyCode::LeftArrow)) d.x -= a;
    if (Pressed(1, eng::KeyCode::RightArrow)) d.x += a;
  }
  // Opposite keys pressed together cancel out and count as no key.
  if (d.x == 0 && d.y == 0) return nullptr;

  const eng::Vec3 from = selected->position();
  const eng::Vec2 p{from.x + d.x, from.y + d.y};
  // When both axes have a step, left or right decides and the vertical step merely shifts the
  // point that sideways distance is measured from.
  const bool horizontal = d.x != 0;
  int chosen = -1;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < static_cast<int>(posList.size()); ++i) {
    if (i == passIndex || i == targetIndex || !posList[static_cast<std::size_t>(i)]) continue;
    const eng::Vec3 q = posList[static_cast<std::size_t>(i)]->position();
    const float forward = horizontal ? q.x - p.x : q.y - p.y;
    const float side = horizontal ? q.y - p.y : q.x - p.x;
    const float step = horizontal ? d.x : d.y;
    // From x 100 with a step of 10 to the right, a button at x 110 has forward 0 and is skipped;
    // one at 111 qualifies.
    if (step > 0 ? forward <= 0 : forward >= 0) continue;
    // A button 30 ahead and 20 aside scores 60 with isFindNear and loses to one 50 straight ahead;
    // by straight distance it scores about 36 and wins.
    const float score =
        isFindNear ? std::fabs(forward) + 1.5f * std::fabs(side) : std::sqrt(forward * forward + side * side);
    // On a tie the lower index stays chosen.
    if (score < best) {
      best = score;
      chosen = i;
    }
  }

  if (chosen < 0) {
    // Wrap to the far side: the smallest coordinate moving right (or up), the largest moving
    // left (or down). The bound starts from the vertical direction whenever there is one, so
    // right with down, or left with up, finds nothing and the selection stays.
    const bool vertical = d.y != 0;
    const bool fromLow = vertical ? d.y < 0 : d.x < 0;  // searching for the largest
    float bound = fromLow ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    const bool wantLargest = horizontal ? d.x < 0 : d.y < 0;
    // Sideways distance plays no part here. In a column at y 300, 200 and 100, pressing down on
    // the last finds the largest y, 300.
    for (int i = 0; i < static_cast<int>(posList.size()); ++i) {
      if (!posList[static_cast<std::size_t>(i)]) continue;
      const eng::Vec3 q = posList[static_cast<std::size_t>(i)]->position();
      const float v = horizontal ? q.x : q.y;
      if (wantLargest ? v > bound : v < bound) {
        bound = v;
        chosen = i;
      }
    }
  }
  if (chosen >= 0) targetIndex = chosen;
  return posList[static_cast<std::size_t>(targetIndex)];
}

}  // namespace UIHelper
