/*
 * Throws a pooled coin or soul, lets physics settle it, then pulls it to the living player and
 * pays on arrival. init must run on each reuse of the carrier, because it undoes what the last
 * flight left behind: the old visual, the switched-off physics and the accumulated moveTime. From
 * then on UpdateFunc drives everything, reading the phase from the body's speed rather than from a
 * stored state.
 */
#include "game/levels/gold_entity.hpp"

#include <string>

#include "engine/core/assert.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"

namespace {

constexpr int kSoul = 10;
constexpr float kSettledSpeed = 0.1f;
constexpr float kTargetLift = 0.75f;  // above the player's feet
constexpr float kReach = 1;
constexpr int kLyingOrder = 10;
constexpr int kFlyingOrder = 5000;  // above the scenery while flying

// The living player's character, or null.
CharacterEntity* LivingPlayer() {
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* c = pc ? pc->entity.Get() : nullptr;
  return c && !c->isDeath ? c : nullptr;
}

}  // namespace

void GoldEntity::OnCreate() {
  if (!rigidbody2D) rigidbody2D = sceneObject()->Get<eng::Body>();
  OnUpdateFunc(true);
}

int GoldEntity::Value() const {
  // Souls leave before the loop, which would otherwise take kind 10 as ten digits. For a coin of
  // type 3 the loop multiplies twice and gives 100.
  if (type == kSoul) return 1;
  int v = 1;
  for (int k = 1; k < type; ++k) v *= 10;
  return v;
}

void GoldEntity::init(int _type, float pow) {
  ENG_ASSERT((_type >= 1 && _type <= 4) || _type == kSoul, "GoldEntity: a pickup is a coin of kind 1 to 4 or a soul");
  eng::SceneObject* self = sceneObject();
  Sundries::ChildClear(&self->transform, false);
  type = _type;
  // A soul sets no renderer of its own, so one left from an earlier coin has to be dropped here.
  renderer = nullptr;
  const std::string look = type == kSoul ? "Soul_1" : "Coin_" + std::to_string(type);
  // Without a visual the pickup still flies and pays; it is just not seen.
  if (eng::SceneObject* visual = ObjectPool::Instantiate(look, self)) {
    Sundries::ReTransform(&visual->transform);
    if (type != kSoul) {
      renderer = visual->GetInChildren<eng::SpriteView>();
      if (eng::SpriteView* r = renderer.Get()) r->sortingOrder = kLyingOrder;
    }
  }
  const float x = eng::Random::Range(-pow, pow);
  const float y = eng::Random::Range(0.5f * pow, pow);
  if (eng::Body* body = rigidbody2D.Get()) {
    body->simulated = true;
    // The impulse as the velocity it gives from rest: a carrier fresh from its template has its
    // mass applied by the physics world only at the next step.
    const float mass = body->mass > 0 ? body->mass : 1.0f;
    // With mass 2, a drawn impulse of (3, 4) becomes a velocity of (1.5, 2).
    body->SetVelocity(eng::Vec2{x, y} / mass);
  }
  if (!LivingPlayer()) AudioManager::PlayEffect(type == kSoul ? "SoulAudio" : "金币掉落", false, 0.5f);
  // A leftover value would make the next flight start with a large step instead of a slow pull.
  moveTime = 0;
}

void GoldEntity::UpdateFunc() {
  CharacterEntity* player = LivingPlayer();
  // If the player dies during a flight, the pickup hangs where it is, physics being off already,
  // and later resumes with the moveTime it had reached.
  if (!player) return;
  const eng::Vec3 target = player->transform().position() + eng::Vec3{0, kTargetLift, 0};
  eng::Body* body = rigidbody2D.Get();
  if (body && body->velocity().Length() > kSettledSpeed) return;
  eng::Transform& t = sceneObject()->transform;
  moveTime += eng::Clock::frameDelta;
  // Each step starts from the current position with a growing factor. With frames of 0.02 s the
  // factors are 0.02, 0.04 and 0.06, so after three frames about 88% of the distance to a still
  // player remains.
  t.SetPosition(eng::Vec3::Lerp(t.position(), target, moveTime));
  if (eng::Vec3::Distance(t.position(), target) < kReach) {
    AudioManager::PlayEffect(type == kSoul ? "SoulAudio" : "金币掉落", false, 1);
    AssetManager::AddAsset(type == kSoul ? AssetType::soul : AssetType::gold, Value());
    ObjectPool::Return(sceneObject());
    return;
  }
  if (body) body->simulated = false;
  if (eng::SpriteView* r = renderer.Get(); r && type != kSoul) r->sortingOrder = kFlyingOrder;
}

void GoldEntity::OnTriggerBegin(eng::Collider& other) {
  if (type == kSoul) return;
  if (eng::SceneObject* o = other.sceneObject(); o && o->tag == terrain_tags::Ground())
    AudioManager::PlayEffect("金币掉落", false, 0.5f);
}
