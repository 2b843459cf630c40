// The dash of a character's physics controller: its start, its steps, the dash-slash that cuts
// the enemies a dash passes through, the pause after a cut and the after-images.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_names.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_icon_tips.hpp"

namespace {

constexpr float kFaceRight = 270, kFaceLeft = 90;
constexpr float kDashCold = 0.3f;         // seconds, counted while not dashing
constexpr float kDashJumpSafe = 0.3f;     // seconds standing before the dash-jump flag goes
constexpr float kDashUnits = 7;           // how far ahead each step aims, and the sweep's length
constexpr float kDashLimit = 0.7f;        // dashTime at which the dash ends
constexpr float kDashTimeRate = 10;       // dashTime per second of dashing
constexpr float kDashInvincible = 0.05f;  // seconds, renewed every step
constexpr float kSlashRayAhead = 2;       // units ahead of the dasher where the rays start
constexpr float kSlashAttack = 4.5f;      // times the dasher's attack
constexpr float kSlashHpShare = 0.1f;     // of the target's maximum HP
constexpr float kSlashStun = 0.5f;        // seconds at least
constexpr float kSlashShake = 1.5f;
constexpr float kIISenPause = 0.4f;  // seconds of "IISen" after a cutting dash, standing
constexpr int kSlashRaysPlayer = 10, kSlashRaysMonster = 4;
constexpr int kTalentDashIISen = 207;

constexpr std::uint8_t kShadowAlpha = 125;
constexpr std::uint8_t kShadowFade = 12;  // alpha lost per fixed step
constexpr int kShadowFadeSteps = 10;
constexpr float kShadowSeconds = 0.3f;

bool FacingRight(const eng::Transform& t) { return t.localScale.x > 0; }

// Parameter A of an active dash effect with its attribute bonus; nothing when none is active.
bool DashPara(int id, float& out) {
  std::shared_ptr<TreasuresDashData> data;
  if (!TreasuresManager::GetDashData(id, data) || !data) return false;
  out = data->GetPara(0, true, 0, nullptr);
  return true;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The after-image record: its object (with the pool use it was taken for), its renderer and its
// colour in 8-bit channels.
struct ShadowData {
  eng::Ref<eng::SceneObject> obj;
  std::uint32_t use = 0;
  eng::Ref<eng::SpriteView> sprite;
  std::uint8_t r = 255, g = 255, b = 255, a = kShadowAlpha;

  // The after-image is still the one this record took from the pool.
  eng::SceneObject* Live() const {
    eng::SceneObject* o = obj.Get();
    return o && o->useGeneration == use ? o : nullptr;
  }
};

}  // namespace

void EntityBase::RigidbodyCtrl::Dash() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  if (dashCold > 0) return;

  if (isSide) {
    // Away from the wall it clings to.
    c->Rotation(FacingRight(transform()) ? kFaceLeft : kFaceRight, false);
  } else if (c->isPlayer()) {
    // Only the player steers a dash by the move keys; a monster's dash keeps its facing.
    const GameInput::KeyArray& move = GameInput::moveKey();
    if (move.size() > 3 && GameInput::GetKey(move[3]))
      c->Rotation(kFaceLeft, true);
    else if (move.size() > 1 && GameInput::GetKey(move[1]))
      c->Rotation(kFaceRight, true);
  }

  const bool keepDashJump = isDashJump;
  initState();
  isDashJump = keepDashJump;
  dashTime = 0;
  isCanCtrl = false;
  isDash = true;
  c->SetState("Dash");
  dashCold = kDashCold;
  iiSenList.clear();
  TreasuresManager::RunTrigger(TreasuresData::TriggerType::DASH, nullptr, {});
  c->PlayEffect("冲刺音", false, 1);
  dashJumpSfaeTime = kDashJumpSafe;
}

void EntityBase::RigidbodyCtrl::DashAction() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  const float dt = eng::Clock::fixedDelta;
  floatTime = 0;
  c->invincibleTime = kDashInvincible;

  const float dir = FacingRight(transform()) ? kFaceRight : kFaceLeft;
  float limit = kDashLimit;
  if (float longer = 0; DashPara(0, longer)) limit *= 1 + longer;

  const eng::Ref<CharacterEntity> self(c);
  IISenHit(dir == kFaceRight ? kFaceLeft : kFaceRight, kDashUnits);
  // A cut may have ended the dasher (a trigger, a reflected hit): nothing more to do then.
  if (!self.IsAlive() || !c->rigidbodyCtrl) return;
  if (!c->Move(dir, 0, kDashUnits, false, false, false)) dashTime = limit;  // a wall: the dash ends here
  if (dashTime >= limit) EndDash(*c);
  DashEffectShaodw();
  dashTime += kDashTimeRate * dt;
}

void EntityBase::RigidbodyCtrl::EndDash(CharacterEntity& c) {
  isDashIIsen = false;
  if (eng::SceneObject* line = iisenSEF.Get()) {
    // The slash line stays where the dash ended and plays out there.
    line->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
    line->transform.SetLocalScale({2, 2, 2});
    line->transform.SetLocalEulerAngles({0, FacingRight(transform()) ? 100.0f : 280.0f, -1.3f});
  }
  iisenSEF = nullptr;
  isDash = false;
  dashTime = 0;
  if (eng::Body* body = c.selfRigidbody.Get()) body->simulated = true;

  if (!iiSenList.empty()) {
    SetIISen(true);
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::IISEN, nullptr, {});
    const eng::Ref<CharacterEntity> self(&c);
    GameManager::DelayAction(
        2 * eng::Clock::fixedDelta,
        [self] {
          CharacterEntity* ch = self.Get();
          if (!ch || !ch->rigidbodyCtrl) return;
          RigidbodyCtrl& rb = *ch->rigidbodyCtrl;
          if (rb.isStand()) {
            ch->SetState(state_names::IISen);
            GameManager::DelayAction(
                kIISenPause,
                [self] {
                  CharacterEntity* ch2 = self.Get();
                  if (!ch2 || !ch2->rigidbodyCtrl) return;
                  ch2->rigidbodyCtrl->SetIISen(false);
                  ch2->rigidbodyCtrl->isCanCtrl = true;
                  ch2->SetState(eng::Name());
                },
                1, ch);
          } else {
            ch->SetState(state_names::Fall);
            rb.isCanCtrl = true;
            rb.iiSenList.clear();
            rb.SetIISen(false);
          }
        },
        1, &c);
  } else {
    c.SetState(state_names::Run);
    isCanCtrl = true;
    iiSenList.clear();
    SetIISen(false);
  }
  if (float guard = 0; DashPara(9, guard)) c.invincibleTime = guard;
}

void EntityBase::RigidbodyCtrl::IISenHit(float dir, float spd) {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  // The keyed dash-slash is the player's talent, held on the player's keys; a monster's dash
  // never reads them.
  const float talent = TalentTreeSaveData::GetTalentData(kTalentDashIISen, 0);
  if (c->isPlayer() && (GameInput::GetKey(GameInput::attackKey()) || GameInput::GetKey(GameInput::interactKey())) &&
      talent > 0 && dashIISenCD <= 0)
    isDashIIsen = true;

  const eng::Vec3 pos = transform().position();
  const float a = MyMathf::Deg180To360(dir + 180) * eng::kDeg2Rad;
  const eng::Vec2 end = pos.xy() + eng::Vec2{spd * std::sin(a), spd * std::cos(a)};
  const float length = eng::Vec2::Distance(pos.xy(), end);
  const float ahead = FacingRight(transform()) ? kSlashRayAhead : -kSlashRayAhead;
  const int n = c->isPlayer() ? kSlashRaysPlayer : kSlashRaysMonster;
  const eng::Ref<CharacterEntity> self(c);

  for (int i = 0; i < n; ++i) {
    const float h = c->selfSize.y * static_cast<float>(i) / static_cast<float>(n - 1);
    const eng::Vec2 from = pos.xy() + eng::Vec2{ahead, h};
    const eng::Vec2 to = end + eng::Vec2{0, h};
    for (const eng::RayHit& hit : eng::Physics::CastRayAll(from, to - from, length)) {
      if (!self.IsAlive()) return;
      eng::SceneObject* o = hit.object;
      if (!o || o->IsDestroyed() || hit.tag != terrain_tags::CharEntity()) continue;
      if (std::any_of(iiSenList.begin(), iiSenList.end(), [o](const auto& r) { return r.Get() == o; })) continue;
      CharacterEntity* t = o->Get<CharacterEntity>();
      if (!t || !c->isEnemy(*t) || t->isFrozen || t->isDeath) continue;
      if (!t->isUnbalance() && iiSenList.empty() && !isDashIIsen) continue;

      const bool firstCut = iiSenList.empty();
      float dmg = kSlashAttack * c->atk();
      float plus = kSlashHpShare * t->hpMax();
      if (float stronger = 0; DashPara(8, stronger)) {
        dmg *= 1 + stronger;
        plus *= 1 + stronger;
      }
      // The target is filed first: its hit may run triggers that dash again or end it.
      iiSenList.emplace_back(o);
      const eng::Ref<CharacterEntity> target(t);
      t->HitDmg(dmg, false, DamageType::Melee, {}, c, 0, false, plus, -1);
      if (!self.IsAlive()) return;
      if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_IISen_Bold"))
        if (CharacterEntity* tt = target.Get())
          eft->transform.SetPosition(tt->transform().position() + eng::Vec3{0, tt->selfSize.y * 0.5f, 0});
      if (CameraController* cam = CameraController::instance()) cam->PlusShake(kSlashShake);
      if (CharacterEntity* tt = target.Get()) {
        TreasuresManager::RunTrigger(TreasuresData::TriggerType::IISENHIT, nullptr, {tt});
      }
      if (!self.IsAlive()) return;
      if (c->state() != state_names::IISen) c->SetState(state_names::IISen);
      if (!iisenSEF.IsAlive())
        if (eng::SceneObject* line = ObjectPool::Instantiate("SEF_IISEN_LINE_2", gameObject())) {
          line->transform.SetLocalScale({2, 2, 2});
          line->transform.SetLocalPosition({-4.71f, 1.5f, 0});
          iisenSEF = line;
        }
      if (CharacterEntity* tt = target.Get(); tt && !tt->isDeath) {
        if (tt->rigidbodyCtrl) tt->rigidbodyCtrl->initState();
        tt->SetState(state_names::Unbalance);
        tt->unbalanceTime = std::max(kSlashStun, c->unbalanceTime);
      }
      if (firstCut) c->PlayEffect("一闪", false, 1);
      if (isDashIIsen) {
        dashIISenCD = talent;
        UI_IconTips::Show("DashIISen", nullptr, {}, false);
      }
    }
  }
}

void EntityBase::RigidbodyCtrl::DashEffectShaodw() {
  CharacterEntity* c = entity();
  if (!c || !gameObject()) return;
  eng::SpriteView* source = c->spriteRenderer.Get();
  if (!source) return;
  eng::SceneObject* shadow = ObjectPool::Instantiate("PlayerShadow");
  if (!shadow) return;
  shadow->transform.SetPosition(source->sceneObject()->transform.position());
  shadow->transform.SetLocalRotation(transform().rotation());
  shadow->transform.SetLocalScale(transform().localScale);
  eng::SpriteView* view = shadow->GetInChildren<eng::SpriteView>(true);
  if (!view) {
    eng::LogError("PlayerShadow: no SpriteView to show the after-image with");
    ObjectPool::Return(shadow);
    return;
  }
  auto data = std::make_shared<ShadowData>();
  data->obj = shadow;
  data->use = shadow->useGeneration;
  data->sprite = view;
  data->r = ToByte(source->color.r);
  data->g = ToByte(source->color.g);
  data->b = ToByte(source->color.b);
  data->a = kShadowAlpha;
  view->sprite = source->sprite;
  view->flipX = source->flipX;
  view->flipY = source->flipY;
  const auto apply = [](const ShadowData& d) {
    if (eng::SpriteView* v = d.sprite.Get()) v->color = {d.r / 255.0f, d.g / 255.0f, d.b / 255.0f, d.a / 255.0f};
  };
  apply(*data);

  GameManager::DelayAction(
      eng::Clock::fixedDelta,
      [data, apply] {
        if (!data->Live()) return;
        // The fade stops at 0 rather than wrapping round to an opaque image.
        data->a = data->a > kShadowFade ? static_cast<std::uint8_t>(data->a - kShadowFade) : 0;
        apply(*data);
      },
      kShadowFadeSteps, shadow);
  GameManager::DelayAction(
      kShadowSeconds,
      [data] {
        if (eng::SceneObject* o = data->Live()) ObjectPool::Return(o);
      },
      1, shadow);
}
