// Walking, pushes and facing of a character: it is placed along a direction after ray casts
// have found how far it may go, never moved by physics forces.
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_names.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/my_mathf.hpp"

namespace {

constexpr float kFaceRight = 270;
constexpr float kFaceLeft = 90;
constexpr float kGlide = 10;        // share of the way covered per second of frame time
constexpr float kLowestRay = 0.2f;  // units above the feet
constexpr float kDashRayLift = 0.1f;
constexpr float kJumpRay = 0.95f;  // of the height
constexpr float kLedgeRayLift = 0.2f;
constexpr float kLedgeRayLength = 0.5f;
constexpr float kLedgeReach = 0.8f;  // of the width, ahead of the feet
constexpr float kRunSteps = 3;

// Ray results kept from cast to cast, so a walking step allocates nothing. The rays look for
// terrain (ground, walls, platforms), which never moves with a body, so they walk the static
// shapes alone and pass no character on the way. Main thread only;
// nothing inside the loops over them casts again.
std::vector<eng::RayHit>& RayHits() {
  static std::vector<eng::RayHit> hits;
  return hits;
}
bool Finite(eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool StandsOn(const eng::Name& tag) {
  const terrain_tags::Words w = terrain_tags::WordsOf(tag);
  return w.ground || w.platform;
}

}  // namespace

bool CharacterEntity::Move(float dir, float power, float spd, bool isFast, bool isSkill, bool isJump) {
  if (!rigidbodyCtrl || !std::isfinite(dir)) return false;
  RigidbodyCtrl& rb = *rigidbodyCtrl;
  if (power == 0 && !isSkill) {
    if (isVTGO()) return false;
    if (rb.isStand() && (isAttack || state() == state_names::JumpStand)) return false;
  }
  const bool facingRight = transform().localScale.x > 0;
  if (rb.isSide && ((dir == kFaceRight && facingRight) || (dir == kFaceLeft && !facingRight))) return false;

  const float a = MyMathf::Deg180To360(dir + 180) * eng::kDeg2Rad;
  const eng::Vec2 start = transform().position().xy();
  const float s = power != 0 ? power : spd != 0 ? spd : speed() * eng::Clock::fixedDelta;
  if (!(s > 0)) return false;
  eng::Vec2 step{s * std::sin(a), s * std::cos(a)};
  if (power != 0) step.y = 0;  // pushes are horizontal
  eng::Vec2 dest = start + step;
  if (!Finite(dest)) return false;

  bool isWall = false;
  isCanMove(dest, isJump, isWall, power != 0);
  float threshold = dest.y == start.y ? 0.65f * selfSize.x : 0.55f * selfSize.y;
  if (power != 0) threshold *= 2;

  // A walking monster stops at the edge of what it stands on.
  if (!isPlayer() && isStep && !rb.isJump && power == 0) {
    const eng::Vec2 ahead{kLedgeReach * selfSize.x * std::sin(a), kLedgeRayLift};
    const eng::Vec2 origin = transform().position().xy() + ahead;
    const bool ground = eng::Physics::AnyRayHitStatic(origin, {0, -1}, kLedgeRayLength, eng::kAllLayers, StandsOn);
    if (!ground) return false;
  }

  if (isWall && (eng::Vec2::Distance(start, dest) < threshold || rb.isSideJump)) return false;
  Move(eng::Vec3{dest.x, dest.y, 0}, isFast || power != 0);
  return true;
}

void CharacterEntity::Move(eng::Vec3 target, bool isFast) {
  if (isDeath || !Finite(target.xy()) || !std::isfinite(target.z)) return;
  if (isFast) {
    transform().SetPosition(target);
    return;
  }
  const eng::Vec3 from = transform().position();
  transform().SetPosition(eng::Vec3::Lerp(from, target, eng::Clock::frameDelta * kGlide));
  if (rigidbodyCtrl) {
    const RigidbodyCtrl& rb = *rigidbodyCtrl;
    const eng::Body* body = selfRigidbody.Get();
    if (state() != state_names::Run && !rb.isJump && !rb.isFall && !isAttack && !rb.isDash && !isShot && body &&
        body->IsTouchingAny())
      SetState(state_names::Run);
  }
  isRun = static_cast<int>(kRunSteps);
  if (!isPlayer()) Rotation(target.x > from.x ? kFaceRight : kFaceLeft, false);
}

bool CharacterEntity::isCanMove(eng::Vec2& dPos, bool isJump, bool& isWall, bool isPower) {
  if (isFly) return true;
  if (!rigidbodyCtrl) return true;
  const RigidbodyCtrl& rb = *rigidbodyCtrl;
  const eng::Vec2 pos = transform().position().xy();
  if (!Finite(dPos)) {
    // Nowhere to go: blocked where it stands, so no caller places it at a broken point.
    dPos = pos;
    isWall = true;
    return false;
  }

  std::array<float, 10> heightList{};
  std::size_t rays = 0;
  if (rb.isDropAttack) {
    heightList[rays++] = 0;
  } else if (isJump && !rb.isSideJump) {
    heightList[rays++] = kJumpRay * selfSize.y;
  } else {
    const int n = isPlayer() ? 10 : 4;
    for (int i = 0; i < n; ++i) {
      float h = std::max(static_cast<float>(i) * selfSize.y / static_cast<float>(n - 1), kLowestRay);
      if (rb.isDash) h += kDashRayLift;
      heightList[rays++] = h;
    }
  }
  const std::span<const float> heights(heightList.data(), rays);

  const bool platformBlocks = (rb.isStand() && !rb.isDash) || rb.isDropAttack;
  const float reach = (isPower ? 1.0f : 0.65f) * selfSize.x;
  bool blocked = false;
  float nearest = std::numeric_limits<float>::infinity();
  eng::Vec2 nearestPoint = dPos;
  if (heights.size() > 1) {
    // The rays lie side by side: the terrain around them all is looked up once. A ray a block
    // turns out of this box walks the tree as before.
    const float length = std::max(eng::Vec2::Distance(pos, dPos), reach) * (rb.isSideJump ? 1.5f : 1.0f);
    const eng::Vec2 ahead = (dPos - pos).Normalized() * length;
    constexpr float kSlack = 0.05f;
    const float low = pos.y + heights.front(), high = pos.y + heights.back();
    eng::Physics::KeepStaticNear({std::min(pos.x, pos.x + ahead.x) - kSlack, std::min(low, low + ahead.y) - kSlack},
                                 {std::max(pos.x, pos.x + ahead.x) + kSlack, std::max(high, high + ahead.y) + kSlack});
  }
  for (float h : heights) {
    const eng::Vec2 lift{0, h};
    const eng::Vec2 from = pos + lift;
    float length = std::max(eng::Vec2::Distance(pos, dPos), reach);
    if (rb.isSideJump) length *= 1.5f;
    // Each ray aims where the earlier blocking hits have left the destination.
    eng::Physics::CastRayAllStaticNear(from, dPos + lift - from, length, eng::kAllLayers, RayHits());
    for (const eng::RayHit& hit : RayHits()) {
      const terrain_tags::Words w = terrain_tags::WordsOf(hit.tag);
      const bool blocks = w.ground || w.wall || (w.platform && platformBlocks);
      if (!blocks) continue;
      dPos = hit.point - lift;
      const float d = eng::Vec2::Distance(pos, dPos);
      if (d < nearest) {
        nearest = d;
        nearestPoint = dPos;
      }
      blocked = true;
    }
  }
  if (!blocked) return true;
  dPos = nearestPoint;
  isWall = true;
  return false;
}

void CharacterEntity::Rotation(float dir, bool isApply) {
  if (!isApply) {
    if (isDeath || isAtkReday || (!isPlayer() && isAttack)) return;
    if (rigidbodyCtrl && !rigidbodyCtrl->isCanCtrl) return;
  }
  eng::Vec3 scale = transform().localScale;
  if (dir == kFaceRight && scale.x < 0)
    scale.x = std::abs(defaultSize.x);
  else if (dir == kFaceLeft && scale.x > 0)
    scale.x = -std::abs(defaultSize.x);
  else
    return;
  moveSpeed = 0;
  scale.y = defaultSize.y;
  scale.z = defaultSize.z;
  transform().SetLocalScale(scale);
}

void CharacterEntity::Rotation2Target(eng::Vec3 pos, bool isApply) {
  Rotation(pos.x > transform().position().x ? kFaceRight : kFaceLeft, isApply);
}
