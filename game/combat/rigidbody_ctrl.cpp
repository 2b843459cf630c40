#include "game/combat/rigidbody_ctrl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/state_names.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/game_manager.hpp"

namespace {

// Gravity scales by situation.
constexpr float kGravityStand = 5;
constexpr float kGravityHeavy = 20;  // drop attack, dead
constexpr float kGravitySide = 0.5f;
constexpr float kGravityCast = 3;

constexpr float kJumpAccel = 20;        // units per second squared, rise and apex
constexpr float kApexSpeed = 10;        // units per second at the start of the apex
constexpr float kApexExtra = 1;         // units the apex may still rise
constexpr float kStandRecord = 0.2f;    // seconds standing between safe-position records
constexpr float kLandingLagAir = 0.5f;  // seconds airborne outside a jump that earn the landing lag
constexpr float kLandingLag = 0.2f;

constexpr float kStuckInterval = 0.5f;
constexpr float kStuckConfirm = 0.25f;  // debugTime after a first finding, so the re-check comes this much later
constexpr float kStuckRayLift = 1;
constexpr float kStuckRayLength = 300;
constexpr float kStuckRayStep = 0.1f;
constexpr float kWholeTolerance = 0.01f;
// A closed terrain crossed more often than this along one line is not a real room; the count so
// far decides. Keeps the crossing walk finite whatever the terrain looks like.
constexpr int kMaxCrossings = 256;

constexpr float kDropProbeSpeed = 20;  // units per second, straight down

eng::SceneObject* DirectChild(eng::SceneObject* obj, std::string_view name) {
  for (auto& c : obj->children())
    if (!c->IsDestroyed() && c->name == name) return c.get();
  return nullptr;
}

// The sensor on the named direct child, or on the first of its descendants that has one.
eng::Ref<EntitySensor> FindSensor(eng::SceneObject* obj, std::string_view name, bool required) {
  eng::SceneObject* child = DirectChild(obj, name);
  if (!child) {
    if (required) eng::LogError("RigidbodyCtrl: \"" + obj->name + "\" has no child \"" + std::string(name) + "\"");
    return nullptr;
  }
  EntitySensor* s = child->GetInChildren<EntitySensor>(true);
  if (!s && required)
    eng::LogError("RigidbodyCtrl: \"" + obj->name + "/" + std::string(name) + "\" has no EntitySensor");
  return s;
}

bool Touches(const eng::Ref<EntitySensor>& s) {
  const EntitySensor* sensor = s.Get();
  return sensor && sensor->isTrigger();
}

bool IsMainTerrain(const eng::RayHit& hit) {
  if (!hit.object || hit.tag != terrain_tags::Ground()) return false;
  if (hit.object->name.find("Main") == std::string::npos) return false;
  const eng::SceneObject* parent = hit.object->parent();
  return parent && parent->name.find("Main(Physics)") != std::string::npos;
}

}  // namespace

EntityBase::RigidbodyCtrl::RigidbodyCtrl(eng::SceneObject* obj) {
  init(obj);
  if (!obj) return;
  footSensor = FindSensor(obj, "Foot", true);
  bodySensor = FindSensor(obj, "Body", true);
  subBodySensor = FindSensor(obj, "SubBody", false);
  sideSensor = FindSensor(obj, "Side", false);
  floorSensor = FindSensor(obj, "Floor", false);
  if (CharacterEntity* c = entity(); c && c->isPlayer()) shadowObj = DirectChild(obj, "Shadow");
}

bool EntityBase::RigidbodyCtrl::isStand() const {
  if (jumpFast && isJump) return false;
  const CharacterEntity* c = entity();
  if (c && c->isFly) return !c->isDeath;
  if (Touches(subBodySensor)) return false;
  return Touches(footSensor);
}

void EntityBase::RigidbodyCtrl::initState() {
  isDash = isJump = isFall = _isIISen = isSide = isSideJump = isDropAttack = false;
  if (CharacterEntity* c = entity()) c->isAttack = c->isShot = c->isAtkReday = c->isCast = false;
  isFloat = false;
  isCanCtrl = true;
  isDashJump = false;
  if (isStand()) jumpCount = 0;
}

void EntityBase::RigidbodyCtrl::UpdateGravityScale() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  const float dt = eng::Clock::fixedDelta;
  const bool player = c->isPlayer();

  if (player) {
    if (dashIISenCD > 0) dashIISenCD -= dt;
    debugTime += dt;
    if (debugTime > kStuckInterval) {
      debugTime = 0;
      StuckCheck();
    }
  }
  if (isDash) return;

  float gravity = kGravityStand;
  if (!isStand()) {
    if (isDropAttack || c->isDeath)
      gravity = kGravityHeavy;
    else if (isSide)
      gravity = kGravitySide;
    else if (isJump || isFloat)
      gravity = 0;
    if (jumpCount == 0) {
      dropTime += dt;
      // Off a ledge for a moment: only the second jump is left.
      if (!isSide && dropTime >= dropSafeTime) jumpCount = 1;
    }
    // An airborne character passes through what its body sensor reports (platforms from below).
    const bool clear = (player && c->isCast) ? !Touches(subBodySensor) : !Touches(bodySensor);
    c->OnColliders(clear);
  }

  if (isDropAttack) {
    eng::Vec3 pos = transform().position();
    eng::Vec2 probe = pos.xy() + eng::Vec2{0, -kDropProbeSpeed * dt};
    bool isWall = false;
    if (!c->isCanMove(probe, false, isWall, false)) {
      transform().SetPosition({probe.x, probe.y, pos.z});
      SetStand();
    }
  }

  if (c->isFly) {
    const bool staysUp = c->eid == 18 || c->eid == 104;
    gravity = (c->isDeath && !staysUp) ? kGravityHeavy : 0;
  } else if (c->isCast) {
    gravity = kGravityCast;
  }
  if (eng::Body* body = c->selfRigidbody.Get()) body->gravityScale = gravity;

  if (isDash || isIISen() || c->isCast) return;

  const bool stand = isStand();
  if (player) {
    if (eng::SceneObject* shadow = shadowObj.Get(); shadow && shadow->IsActiveSelf() != stand) shadow->SetActive(stand);
  }

  if (stand) {
    jumpCount = 0;
    if (!isJump && (isFall || c->state() == state_names::Fall)) {
      const bool keepDashJump = isDashJump;
      SetStand();
      isDashJump = keepDashJump;
    }
    if (dashJumpSfaeTime > 0) dashJumpSfaeTime -= dt;
    if (dashJumpSfaeTime <= 0) isDashJump = false;
    standeTime += dt;
    if (standeTime >= kStandRecord) {
      if (!isRedayWarp) lastStandPos = transform().position();
      standeTime = 0;
    }
    return;
  }

  standeTime = 0;
  totalFloatTime += dt;
  if (player && !isJump) floatTime += dt;
  if (isSide || isJump) return;
  const eng::Name state = c->state();
  if (state != state_names::Shot && state != state_names::Fall && !c->isAttack && !c->isShot && floatTime > 2 * dt)
    c->SetState(state_names::Fall);
  isFall = true;
  if (eng::Body* body = c->selfRigidbody.Get(); body && !body->simulated) body->simulated = true;
}

void EntityBase::RigidbodyCtrl::StuckCheck() {
  CharacterEntity* c = entity();
  if (!c) return;
  const eng::Vec3 start = transform().position() + eng::Vec3{0, kStuckRayLift, 0};
  const bool inside = DebugCanMove(start, {1, 0, 0}) && DebugCanMove(start, {-1, 0, 0}) &&
                      DebugCanMove(start, {0, -1, 0}) && DebugCanMove(start, {0, 1, 0});
  if (!inside) {
    isRedayWarp = false;
  } else if (!isRedayWarp) {
    isRedayWarp = true;
    debugTime = kStuckConfirm;
  } else {
    c->Warp(lastStandPos, false);
    initState();
  }
}

bool EntityBase::RigidbodyCtrl::DebugCanMove(eng::Vec3 startPos, eng::Vec3 dPos) {
  // Whole-number x lies on tile seams, where crossings are unreliable: never call that inside.
  if (!std::isfinite(startPos.x) || !std::isfinite(startPos.y)) return false;
  if (std::abs(startPos.x - std::trunc(startPos.x)) <= kWholeTolerance) return false;
  const eng::Vec2 dir = dPos.xy().Normalized();
  if (dir.SqrLength() == 0) return false;

  // Each cast reports the chosen terrain once, at its nearest crossing; walking on from each
  // crossing counts them all. A loop with a cap, not recursion, so no terrain can make it endless.
  // Kept from check to check (main thread only), so the periodic check allocates nothing.
  static std::vector<eng::Vec2> points;
  static std::vector<eng::RayHit> hits;
  points.clear();
  const eng::Collider* chosen = nullptr;
  eng::Vec2 from = startPos.xy();
  while (static_cast<int>(points.size()) < kMaxCrossings) {
    bool advanced = false;
    eng::Physics::CastRayAllStatic(from + dir * kStuckRayStep, dir, kStuckRayLength, eng::kAllLayers, hits);
    for (const eng::RayHit& hit : hits) {
      if (!IsMainTerrain(hit)) continue;
      if (!chosen) chosen = hit.collider;
      if (hit.collider != chosen) continue;
      if (std::find(points.begin(), points.end(), hit.point) != points.end()) continue;
      points.push_back(hit.point);
      from = hit.point;
      advanced = true;
      break;
    }
    if (!advanced) break;
  }
  return points.size() % 2 == 1;
}

void EntityBase::RigidbodyCtrl::SetStand() {
  CharacterEntity* c = entity();
  if (!c) return;
  if (c->state() == state_names::DropAttack) return;
  const bool wasDropAttack = isDropAttack;
  initState();
  if (eng::Body* body = c->selfRigidbody.Get()) body->SetVelocity({0, 0});
  c->SetState(state_names::Stand);
  isJumpMax = false;
  jumpFoce = 0;
  jumpFoceUse = 0;
  jumpSpeed = 20;
  jumpCount = 0;
  dropTime = 0;
  isSideJump = false;
  totalFloatTime = 0;
  jumpFast = false;
  if (!c->isDeath) c->OnColliders(true);
  isDropAttack = wasDropAttack;
  if (c->isPlayer()) c->PlayEffect("DropDown", false, 4);
  if (isDropAttack)
    DropAttackEFT();
  else if (floatTime >= kLandingLagAir)
    JumpStand();
  floatTime = 0;
}

void EntityBase::RigidbodyCtrl::JumpStand() {
  CharacterEntity* c = entity();
  if (!c) return;
  c->SetState(state_names::JumpStand);
  eng::Ref<CharacterEntity> self(c);
  GameManager::DelayAction(
      kLandingLag,
      [self] {
        if (CharacterEntity* ch = self.Get(); ch && ch->state() == state_names::JumpStand)
          ch->SetState(state_names::Stand);
      },
      1, c);
}

void EntityBase::RigidbodyCtrl::SideAct() {
  initState();
  jumpCount = 0;
  isSide = true;
  if (CharacterEntity* c = entity())
    if (eng::Body* body = c->selfRigidbody.Get()) body->SetVelocity({0, 0});
}

void EntityBase::RigidbodyCtrl::FixedUpdateFunc() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  if (isDropAttack) return;
  const float dt = eng::Clock::fixedDelta;

  // Wall cling.
  if (isStand() || !sideSensor) {
    isSide = false;
  } else if (Touches(sideSensor)) {
    if (isSide) {
      if (c->state() != state_names::Side) c->SetState(state_names::Side);
    } else {
      SideAct();
    }
  } else if (isSide) {
    isSide = false;
    floatTime = 0;
  }

  if (isJump) StepJump(*c, dt);

  if (isDash)
    DashAction();
  else if (dashCold > 0)
    dashCold -= dt;
  if (isDashJump) DashEffectShaodw();
}

void EntityBase::RigidbodyCtrl::StepJump(CharacterEntity& c, float dt) {
  if (isSideJump && c.state() != state_names::Jump) c.SetState(state_names::Jump);
  if (isStand()) {
    // Landed (or never left the ground): the jump is over.
    isJump = false;
    jumpFast = false;
    return;
  }
  if (jumpFoceUse < jumpFoce) {
    if (isFall)
      jumpSpeed = std::max(0.0f, jumpSpeed - kJumpAccel * dt);
    else
      jumpSpeed += kJumpAccel * dt;
    const float distance = jumpSpeed * dt;
    jumpFoceUse += distance;
    const bool moved = c.Move(jumpDir, 0, distance, true, false, true);
    // A fast or wall jump that meets a ceiling or wall ends at once; others count the distance on.
    if (!moved && (jumpFast || isSideJump)) {
      jumpFloatTime = 0;
      isJump = false;
      isFall = true;
      jumpFoceUse = std::numeric_limits<float>::max();
      jumpFast = false;
    }
    if (!isFall) return;
  }
  if (jumpFoceUse >= jumpFoce) {
    if (!isFall) {
      jumpSpeed = kApexSpeed;
      jumpFoce += kApexExtra;
    }
    isFall = true;
    jumpFast = false;
  }
  if (jumpFloatTime > 0) jumpFloatTime -= dt;
  if (jumpFloatTime <= 0) {
    isSideJump = false;
    isJump = false;
  }
  jumpFast = false;
}
