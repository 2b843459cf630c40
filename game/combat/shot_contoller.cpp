/*
 * Turns a throw into a pooled projectile in three stages. The overloads without an offset validate
 * the stored shuriken data and charge the player; the next reads template, damage share and size
 * and may add a second shot; the last spawns, mirrors, places and arms a single object. Damage
 * bonuses are read from the player's MP in that last stage, so the charge has to come first.
 */
#include "game/combat/shot_contoller.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr int kFreeShotType1Buff = 400014, kFreeShotType0Buff = 400015;
constexpr int kPierceHitAction = 2001, kSecondShotHitAction = 2006;
constexpr int kLastShotHitAction = 5040, kFullStockHitAction = 5041;
constexpr float kBonusVolume = 0.7f;

}  // namespace

void ShotContoller::Shot(std::shared_ptr<BulletData> data) {
  bulletData = std::move(data);
  Shot();
}

void ShotContoller::Shot() {
  CharacterEntity* c = self();
  if (!c) return;
  if (!bulletData) {
    eng::LogError(gameObject()->name + ": a throw without shuriken data; nothing is thrown");
    return;
  }
  // Looked up before the charge, so a shuriken without a row costs no MP.
  const auto row = bulletData->data();
  if (!row) {
    eng::LogError(gameObject()->name + ": shuriken " + std::to_string(bulletData->id) +
                  " has no Bullets row; nothing is thrown");
    return;
  }
  if (c->isPlayer()) {
    const int type = row->type;
    const bool free = (type == 1 && c->GetBuff(kFreeShotType1Buff)) || (type == 0 && c->GetBuff(kFreeShotType0Buff));
    // The free test short-circuits, so a buffed throw leaves the MP untouched.
    if (!free && !c->isCanMp(kShotCost, true)) return;
  }
  Shot(bulletData, bulletData->bulletPos, 1, true);
}

void ShotContoller::Shot(std::shared_ptr<BulletData> data, MyVector3 offset, float dmgPct, bool isRunKunai) {
  bulletData = std::move(data);
  CharacterEntity* c = self();
  if (!c || !bulletData) return;
  const std::string name = bulletData->templateName();
  if (name.empty()) {
    eng::LogError(gameObject()->name + ": shuriken " + std::to_string(bulletData->id) +
                  " has no Bullets row; nothing is thrown");
    return;
  }
  const float pct = bulletData->pct();
  const float size = bulletData->size;
  Shot(name, offset, pct * dmgPct, 0, 0, size, 0, 1, isRunKunai, nullptr, nullptr, nullptr);
  // The treasure's second shuriken is the player's; a monster's throw stays single.
  std::shared_ptr<HitActionData> act;
  if (c->isPlayer() && TreasuresManager::GetHitActData(kSecondShotHitAction, act) && act) {
    // Negative x is ahead for either facing, so the second shot starts 0.5 to 1.5 units further
    // forward, up to half a unit higher or lower.
    MyVector3 shifted = offset;
    shifted.x += eng::Random::Range(-1.5f, -0.5f);
    shifted.y += eng::Random::Range(-0.5f, 0.5f);
    // Shares multiply: pct 0.8, paraA 0.5 and dmgPct 1 give this shot 0.4 of the attack value.
    Shot(name, shifted, pct * act->paraA() * dmgPct, 0, 0, size, 0, 1, isRunKunai, nullptr, nullptr, nullptr);
  }
}

eng::SceneObject* ShotContoller::Shot(const std::string& bulletName, MyVector3 offset, float pct, float spd, float,
                                      float size, int, int, bool isRunKunai, std::function<void()> action,
                                      const std::function<void(eng::SceneObject*)>& barrage,
                                      const ActionBullet::HitAction&) {
  CharacterEntity* c = self();
  if (!c) return nullptr;
  const float baseDmg = c->atk();
  eng::SceneObject* o = ObjectPool::Instantiate(bulletName, nullptr);
  if (!o) return nullptr;  // the pool logged the missing template
  ActionBullet* bullet = o->Get<ActionBullet>();
  if (!bullet) {
    eng::LogError("Shot template \"" + bulletName + "\" has no ActionBullet; nothing is thrown");
    // Already taken from the pool, so it must go back before bailing out.
    ObjectPool::Return(o);
    return nullptr;
  }

  const bool right = transform().localScale.x > 0;
  o->transform.SetLocalScale({right ? 1.0f : -1.0f, 1, 1});
  for (eng::ParticleEmitter* p : o->GetAllInChildren<eng::ParticleEmitter>(true)) {
    eng::Vec3 s = p->transform().localScale;
    // Sign comes from the facing and size from the magnitude, so a reused object is not flipped
    // back by its previous mirroring.
    s.x = right ? std::fabs(s.x) : -std::fabs(s.x);
    p->transform().SetLocalScale(s);
  }
  o->transform.SetRotation(eng::Quat{});
  // Turned half round about the vertical axis when facing right: x and z change sign.
  const eng::Vec3 off = right ? eng::Vec3{-offset.x, offset.y, -offset.z} : eng::Vec3{offset.x, offset.y, offset.z};
  o->transform.SetPosition(transform().position() + off);
  // Runs once the shot is placed but before it is armed, so the callback can still move it.
  if (barrage) barrage(o);

  float dmg = baseDmg * pct;
  if (c->isPlayer()) {
    float factor = 1;
    std::shared_ptr<HitActionData> act;
    // With the cost already paid, 0 MP means this throw used the last shuriken.
    if (TreasuresManager::GetHitActData(kLastShotHitAction, act) && act && c->mp() == 0) {
      factor = 1 + act->paraA();
      AudioManager::PlayEffect("强力弓箭发射", false, kBonusVolume);
    }
    // One below the maximum means a paid throw began with full stock. Bonuses add up: with a
    // maximum of 1 both apply, and paraA values 0.5 and 0.3 give 1.8.
    if (TreasuresManager::GetHitActData(kFullStockHitAction, act) && act && c->mp() == c->mpMax() - 1) {
      factor += act->paraA();
      AudioManager::PlayEffect("强力弓箭发射", false, kBonusVolume);
    }
    dmg *= factor;
  }

  bullet->init(c, 1, dmg, 0, true);
  bullet->UpSize(size);
  bullet->action = std::move(action);
  // Drops any handler left on a pooled bullet by earlier use.
  bullet->hitAction = nullptr;
  bullet->isRunKunai = isRunKunai;
  std::shared_ptr<HitActionData> pierce;
  // Only the presence of the hit action counts; its data is not read.
  bullet->isJustMaxOnly = c->isPlayer() && TreasuresManager::GetHitActData(kPierceHitAction, pierce);
  if (spd > 0) bullet->speed = spd;
  return o;
}
