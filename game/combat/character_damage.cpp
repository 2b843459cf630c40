// The damage pipeline of CharacterEntity: every hit on a character passes through HitDmg.
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scratch.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_controller.hpp"
#include "game/combat/state_names.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "game/windows/ui_item_contrast.hpp"

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The percent of a buff entry KEY(VALUE): the text between the first "(" and the first ")" after
// it, "%" removed. Buff entries are configuration; a malformed one is logged and counts as 0.
float EntryPercent(const std::string& entry) {
  // Without a "(" both positions are npos and the value stays empty, which from_chars rejects
  // below. For BEDMG(+20%) the text is "+20%", then "+20", and the result is 20.
  const std::size_t open = entry.find('(');
  const std::size_t close = open == std::string::npos ? open : entry.find(')', open + 1);
  std::string value;
  if (close != std::string::npos) value = entry.substr(open + 1, close - open - 1);
  std::erase(value, '%');
  float v = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  // from_chars accepts a leading minus but no plus, so the plus is stepped over.
  if (first < last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, v);
  // Text left after the number, as in "20x", fails the ptr test; "inf" and "nan" do parse, so they
  // need the isfinite test.
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) {
    eng::LogError("错误的BUFF数据: " + entry);
    return 0;
  }
  return v;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
float RoundHalfEven(float x) {
  // Halving first does the trick: 2.5 becomes 1.25, rounds to 1 and doubles to 2, while 3.5
  // becomes 1.75, rounds to 2 and doubles to 4. std::round alone would turn 2.5 into 3.
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

// Returns null when the pool supplies nothing, so a caller that uses the result has to test it.
eng::SceneObject* SpawnAt(const std::string& name, eng::Vec3 pos) {
  eng::SceneObject* o = ObjectPool::Instantiate(name);
  if (o) o->transform.SetPosition(pos);
  return o;
}

// Gives `o` back to the pool after `seconds`, unless it was returned and reused meanwhile.
void ReturnLater(eng::SceneObject* o, float seconds) {
  // The Ref alone cannot tell a reused object from the one spawned here, since a pooled object
  // stays alive between uses; the use count taken now can. `o` must not be null.
  eng::Ref<eng::SceneObject> ref(o);
  const std::uint32_t use = o->useGeneration;
  GameManager::DelayAction(
      seconds,
      [ref, use] {
        if (eng::SceneObject* e = ref.Get(); e && e->useGeneration == use) ObjectPool::Return(e);
      },
      1, o);
}

// A pooled copy may still carry the component from an earlier use, so it is added only when
// absent.
void EnsureAutoReturn(eng::SceneObject* o) {
  if (!o->Get<EffectAutoReturn>()) o->Add<EffectAutoReturn>();
}
}  // namespace

// Returns true when the hit lands, false when it is refused, blocked, or the character vanishes in
// a trigger. Blocks come first, then the factors, the HP loss, rescue or death, and last the
// reactions. isBuffDMG marks damage from a buff: it still meets the blocks and the factors but
// skips the sound, flinch, push, flash and invincible time.
bool CharacterEntity::HitDmg(float dmg, bool isNrmAtk, DamageType damageType, eng::Vec3 hitPos,
                             CharacterEntity* attacker, float power, bool isBuffDMG, float plusDmg, int passActId) {
  // Refusals.
  if ((attacker && attacker->isDeath) || isDeath || invincibleTime > 0 || isFrozen) return false;
  eng::SceneObject* obj = sceneObject();
  if (!obj) return false;
  const bool player = isPlayer();
  const bool attackerPlayer = attacker && attacker->isPlayer();
  // Treasure triggers further down can destroy either side, so both are also held as Refs and
  // tested again afterwards.
  eng::Ref<CharacterEntity> self(this);
  eng::Ref<CharacterEntity> attackerRef(attacker);

  if (player) {
    // Buff 500036 refuses every hit on the player. Buff 1000002 pays one charge per hit, damage
    // ticks included. Without charges the upkeep judges it by its duration, so the pass with zero
    // time drops it at once if that has run out too.
    if (HasBuff(500036)) return false;
    if (auto block = GetBuff(1000002); block && block->exCount >= 1) {
      --block->exCount;
      if (block->exCount < 1) UpBuffLief(0);
      SpawnAt("SufferBlock_EFT", transform().position() + eng::Vec3{0, 1, 0});
      AudioManager::PlayEffect("盾牌格挡", false, 1);
      UI_IconTips::UpBuff();
      return false;
    }
    if (UI_ItemContrast::isShow) UI_ItemContrast::CloseShown();
  }

  // A shield turns back frontal hits that come from a point.
  if (isShield && hitPos != eng::Vec3{} && (!isAtkReday || isNrmAtk) && !isVTGO() && attacker && unbalanceTime <= 0) {
    const eng::Vec3 pos = transform().position();
    // The angle runs from the hit point to the character. A hit from the left at equal height
    // gives atan2(+, 0) = 90, one from the right gives -90, which becomes 270. The two bands below
    // split the circle at 180, which goes to the left side.
    const float a = MyMathf::Deg180To360(std::atan2(pos.x - hitPos.x, pos.y - hitPos.y) * kRadToDeg);
    int side = 0;
    if (std::fabs(a - 90) <= 90)
      side = 90;  // the hit comes from the left
    else if (std::fabs(a - 270) <= 90)
      side = 270;  // from the right
    const float facing = transform().localScale.x;
    // A negative x scale faces left. The shield stops a hit on the side it faces; a hit from
    // behind goes on as normal damage.
    if ((side == 90 && facing < 0) || (side == 270 && facing > 0)) {
      // A blocked normal attack throws the attacker into its SufferBlock recoil; other kinds just
      // show the effect at the point of impact.
      if (isNrmAtk)
        attacker->SufferBlock();
      else
        SpawnAt("SufferBlock_EFT", hitPos);
      AudioManager::PlayEffect("盾牌格挡", false, 1);
      return false;
    }
  }

  if (!isBuffDMG) {
    // While unbalanceTime is above zero the shield check above is skipped; each direct hit brings
    // that window 0.2 closer to its end.
    if (unbalanceTime > 0) unbalanceTime -= 0.2f;
    if (attacker) {
      if (attackerPlayer) {
        // The treasures change the base damage here, before the buff, stat and talent factors
        // multiply it.
        dmg = TreasuresManager::GetHitDMG(dmg, damageType, this, passActId);
        if (isNrmAtk) PlayerData::AddNP(5);
      } else {
        // A non-player attacker gains 5 MP for landing a hit, and a non-player victim gains 3
        // below. HealMP doubles both from gameBalance 4 on.
        attacker->HealMP(5);
      }
    }
    if (player) {
      if (CameraController* cam = CameraController::instance()) cam->shakeV = 2;
    } else {
      HealMP(3);
    }
    if (player)
      AudioManager::PlayEffect("受击" + std::to_string(eng::Random::Range(1, 4)), false, 1);
    else
      AudioManager::PlayEffect(hitAduio, false, 1);
  }

  // Damage taken and dealt factors from buffs, in percent.
  float c = 1;
  // Percentages add up instead of multiplying: two buffs of BEDMG(20%) give a factor of 1.4, not
  // 1.44.
  for (const auto& b : entityData->Buffs())
    if (b && b->FirstEntry().find("BEDMG") != std::string::npos) c += EntryPercent(b->FirstEntry()) / 100;
  if (attacker) {
    // The entry must start with "DMG(", because a BEDMG( entry contains the same text and would
    // otherwise raise the damage its holder deals.
    for (const auto& b : attacker->entityData->Buffs())
      if (b && b->FirstEntry().starts_with("DMG(")) c += EntryPercent(b->FirstEntry()) / 100;
    // Shuriken damage and Non take no factor from the attacker's battle stats.
    if (damageType == DamageType::Ninjutsu)
      dmg *= attacker->entityData->battleDatas.mgcDMG;
    else if (damageType == DamageType::Melee)
      dmg *= attacker->entityData->battleDatas.atkDMG;
    if (attackerPlayer) {
      // Every hit of the player's: the one-entry list keeps its capacity (a trigger may hit again).
      static eng::ScratchLists<CharacterEntity*> hitLists;
      const auto hitLease = hitLists.Take();
      hitLease->push_back(this);
      const std::vector<CharacterEntity*>& hit = *hitLease;
      // -1 means no attribute applies: a Non hit runs the HITDMG trigger alone and its damage is
      // not scaled.
      int attr = -1;
      TreasuresData::TriggerType trigger = TreasuresData::TriggerType::NULL_;
      switch (damageType) {
        case DamageType::Melee: attr = 5, trigger = TreasuresData::TriggerType::MeleeDMG; break;
        case DamageType::Ninjutsu: attr = 8, trigger = TreasuresData::TriggerType::Ninjutsh; break;
        case DamageType::Shuriken: attr = 19, trigger = TreasuresData::TriggerType::Shuriken; break;
        case DamageType::Non: break;
      }
      if (attr >= 0) {
        // Read before the triggers run, so an attribute they change does not alter this hit.
        const float f = TreasuresManager::treasuresAttr().GetAttr(attr);
        TreasuresManager::RunTrigger(trigger, obj, hit);
        TreasuresManager::RunTrigger(TreasuresData::TriggerType::HITDMG, obj, hit);
        dmg *= 1 + f;
      } else {
        TreasuresManager::RunTrigger(TreasuresData::TriggerType::HITDMG, obj, hit);
      }
      // A trigger may have ended either side; what is gone takes no further part.
      if (!self.IsAlive()) return false;
      // With attacker set to null the remaining steps treat the hit as having no source: no push,
      // no talent bonus and no new AI target.
      if (!attackerRef.IsAlive()) attacker = nullptr;
    }
  }

  // plusDmg joins after the rounding and is untouched by c, though the talent factors below still
  // scale it. With c 1.25, dmg 10 and plusDmg 3, 12.5 rounds to 12 and the hit is 15.
  float d = RoundHalfEven(c * dmg) + plusDmg;
  // NaN would spread into hp, and as comparisons with NaN are false, the character could no longer
  // reach the death check.
  if (std::isnan(d)) {
    eng::LogError(obj->name + ": a hit without a number for its damage counts as 0");
    d = 0;
  }
  // Talent 208 softens hits that have an attacker, 209 those without one. A value of 0.1 leaves 90
  // percent of the damage.
  if (player) d *= 1 - TalentTreeSaveData::GetTalentData(attacker ? 208 : 209, 0);
  if (attacker && attacker->isPlayer()) {
    // At full health talent 213 applies whole. Below it, talent 214 counts once per 5 percent of
    // HP missing, without steps: at 75 percent HP and a value of 0.02 that is 0.25 / 0.05 = 5
    // times, a factor of 1.1.
    if (attacker->hp() >= attacker->hpMax())
      d *= 1 + TalentTreeSaveData::GetTalentData(213, 0);
    else
      d *= 1 + TalentTreeSaveData::GetTalentData(214, 0) * (1 - attacker->hpPct()) / 0.05f;
  }

  Datas& stats = entityData->battleDatas;
  stats.hp -= d;

  // Treasure action 5036 is tried first and leaves 1 HP. A revive is spent only if HP is still at
  // zero or below, and it restores full HP with 3 seconds of invincibility. Both must come before
  // the death check.
  if (player && stats.hp <= 0) {
    std::shared_ptr<HitActionData> lastChance;
    if (TreasuresManager::GetHitActData(5036, lastChance)) stats.hp = 1;
    if (stats.hp <= 0 && PlayerData::body && PlayerData::body->reviveCount >= 1) {
      --PlayerData::body->reviveCount;
      stats.hp = stats.hpMax;
      invincibleTime = 3;
      UI_IconTips::UpRevive();
      ShowText(CFG_Text::GetText(2010212), "00FF1DFF", -150);
    }
  }

  const char* colour = damageType == DamageType::Ninjutsu   ? "ffb425"
                       : damageType == DamageType::Shuriken ? "FFFFFF"
                                                            : "ff0000ff";
  BattleUIManager::CreateHitDmg(std::fabs(d), colour, obj);

  // Zero HP, also a zero maximum: the character dies at the first hit that lands.
  if (stats.hp <= 0) {
    stats.hp = 0;
    Death(attacker);
  }
  if (teamId != 0) UI_TargetHP::SetTarget(this);

  if (!isBuffDMG) {
    const std::string key = std::to_string(uid());
    // A stoic or attacking character takes the damage without flinching. Casting sets isAttack, so
    // a cast is not broken off by a hit either.
    if (!isStoic && !isAttack) {
      SetState(state_names::Hit);
      if (rigidbodyCtrl) {
        rigidbodyCtrl->initState();
        rigidbodyCtrl->isCanCtrl = false;
      }
      // The uid in the key keeps one character's timer apart from another's. HitEnd then gives
      // back the control taken above, sooner for the player than for others.
      GameManager::DelayByKeyAction(
          "BeHit" + key, player ? 0.1f : 0.2f,
          [self] {
            if (CharacterEntity* v = self.Get()) v->HitEnd();
          },
          1, false, this);
    }
    if (power != 0 && attacker) {
      const eng::Vec3 from = attacker->transform().position(), at = transform().position();
      // Characters share one depth: the push is sideways, away from the attacker, none when level.
      if (from.x != at.x) {
        // With equal depth the angle is 90 or 270: an attacker at x 2 and a victim at x 5 give
        // atan2(-3, 0) = -90, so 270.
        const float dir = MyMathf::Deg180To360(std::atan2(from.x - at.x, from.z - at.z) * kRadToDeg);
        Move(dir, power, 0, false, false, false);
      }
    }
    // A longer protection, such as the 3 seconds of a revive, is not cut short. Characters other
    // than the player get no invincible time from a hit.
    if (invincibleTime <= 0.3f) invincibleTime = player ? 0.3f : 0.0f;
    if (rigidbodyCtrl) rigidbodyCtrl->isDropAttack = false;
    if (eng::SpriteView* view = spriteRenderer.Get(); view && view->material) {
      // Blends the hit colour in fully and takes it out again after 0.1 seconds. The view is held
      // as a Ref because it may be gone by then.
      view->material->SetFloat(eng::Material::kHitEffectBlend, 1);
      eng::Ref<eng::SpriteView> viewRef(view);
      GameManager::DelayByKeyAction(
          "BeHitColor" + key, 0.1f,
          [viewRef] {
            if (eng::SpriteView* v = viewRef.Get(); v && v->material)
              v->material->SetFloat(eng::Material::kHitEffectBlend, 0);
          },
          1, false, this);
    }
  }

  // These reactions also follow buff damage: a monster turns on the creator of a buff that ticks
  // on it.
  if (player) {
    static eng::ScratchLists<CharacterEntity*> beHitLists;
    const auto beHit = beHitLists.Take();
    beHit->push_back(this);
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::BEHIT, obj, *beHit);
  } else if (attacker && aiCtrl) {
    aiCtrl->target = attacker;
  }
  // Any landed hit by or on the player sets battleTime back to 10.
  if (player || (attacker && attacker->isPlayer()))
    if (PlayerController* pc = PlayerController::instance()) pc->battleTime = 10;

  // The tutorial keeps the player out of pits and lets the drop attack finish its dummy.
  LevelSaveData* level = LevelSaveData::body.get();
  if (level && level->sceneData && level->sceneData->name == "Level_0" && UI_Guide::stageIndex <= 7) {
    eng::Vec3 point;
    if (player) {
      if (attacker && attacker->eid == 15) {
        if (TutorialPoint("Event/RetrunPos_2", point)) Warp(point, true);
      } else if (!attacker) {
        if (TutorialPoint("Event/RetrunPos_3", point)) Warp(point, true);
      }
    } else if (attacker && attacker->isPlayer() && eid == 15 && attacker->state() == state_names::DropAttack) {
      // The dummy dies from a drop attack however little damage the hit did.
      stats.hp = 0;
      Death(attacker);
    }
  }
  return true;
}

// Closes both the flinch and the block recoil: control returns and the state is cleared. A
// character still off the ground gets isFall set so it goes on falling.
void CharacterEntity::HitEnd() {
  if (rigidbodyCtrl) {
    rigidbodyCtrl->initState();
    rigidbodyCtrl->isCanCtrl = true;
  }
  SetState(eng::Name());
  if (rigidbodyCtrl && !rigidbodyCtrl->isStand()) rigidbodyCtrl->isFall = true;
}

// Called on the attacker whose normal attack met a shield. It loses control and animates at half
// speed for 0.2 seconds, until SufferBlockEnd.
void CharacterEntity::SufferBlock() {
  if (rigidbodyCtrl) {
    rigidbodyCtrl->initState();
    rigidbodyCtrl->isCanCtrl = false;
  }
  if (stateCtrl) stateCtrl->SetSpeed(0.5f);
  if (CameraController* cam = CameraController::instance()) cam->shakeV = 1.5f;
  if (eng::Transform* at = transform().Find("SufferBlock_Pos"))
    SpawnAt("SufferBlock_EFT", at->position());
  else
    eng::LogError(sceneObject()->name + ": no child \"SufferBlock_Pos\" for the block effect");
  eng::Ref<CharacterEntity> self(this);
  GameManager::DelayByKeyAction(
      "SufferBlock" + std::to_string(uid()), 0.2f,
      [self] {
        if (CharacterEntity* c = self.Get()) c->SufferBlockEnd();
      },
      1, false, this);
}

// The speed has to be reset here, since HitEnd restores control and state but not the speed.
void CharacterEntity::SufferBlockEnd() {
  if (stateCtrl) stateCtrl->SetSpeed(1);
  SetState(eng::Name());
  HitEnd();
}

// Damages characters of other teams around a point. bombSize is a diameter, and a maxCount below 1
// means no limit.
void CharacterEntity::BoomHit(float dmg, float bombSize, eng::Vec3 pos, DamageType damageType, float shake,
                              int maxCount, const std::function<void(std::vector<CharacterEntity*>&)>& targetUpDate,
                              const std::string& eftName, const std::string& hitEftName, bool isCanDef) {
  // The target list is built before the first hit: hits may change the registry. Kept lists,
  // one per nesting level (a hit may set off another blast).
  static eng::ScratchLists<CharacterEntity*> targetLists;
  static eng::ScratchLists<float> distanceLists;
  static eng::ScratchLists<eng::Ref<CharacterEntity>> hitLists;
  auto targetLease = targetLists.Take();
  auto distanceLease = distanceLists.Take();
  std::vector<CharacterEntity*>& targets = *targetLease;
  std::vector<float>& distances = *distanceLease;
  eng::KeepRoom(targets, BattleManager::entityList.size());
  eng::KeepRoom(distances, BattleManager::entityList.size());
  const float reach = bombSize * 0.5f;
  for (const auto& ref : BattleManager::entityList) {
    CharacterEntity* t = ref.Get();
    if (!t || t->teamId == teamId) continue;
    const eng::Vec3 at = t->transform().position();
    const float w = t->selfSize.x, h = t->selfSize.y;
    // Four test points: both sides at half height and both sides at the feet. A target 2 wide and
    // 4 high is tested at x -1 and 1, y 0 and 2; one point within reach is enough.
    const eng::Vec3 points[] = {{0.5f * w, 0.5f * h, 0}, {-0.5f * w, 0.5f * h, 0}, {0.5f * w, 0, 0}, {-0.5f * w, 0, 0}};
    for (const eng::Vec3& p : points)
      if (eng::Vec3::Distance(at + p, pos) <= reach) {
        // The two lists must grow together, as they are sorted in pairs below. The distance is
        // taken from the target's position, not from the point that was reached.
        targets.push_back(t);
        distances.push_back(eng::Vec3::Distance(at, pos));
        break;
      }
  }

  // The blast effect shows even when nobody is hit, so it comes before the early return; the
  // camera shake comes after it.
  if (!eftName.empty())
    if (eng::SceneObject* eft = SpawnAt(eftName, pos)) {
      // An effect without particles goes back to the pool after a fixed second; one with particles
      // is left to EffectAutoReturn.
      if (!eft->GetInChildren<eng::ParticleEmitter>())
        ReturnLater(eft, 1.0f);
      else
        EnsureAutoReturn(eft);
    }

  if (targets.empty()) return;
  if (CameraController* cam = CameraController::instance(); cam && shake > 0) cam->shakeV = shake;
  if (maxCount >= 1) {
    // Sorts both lists by distance before the cut, so the limit chooses by distance and not by
    // registry order.
    MyMathf::ShellSortCorrect(distances, targets);
    if (targets.size() > static_cast<std::size_t>(maxCount)) targets.resize(static_cast<std::size_t>(maxCount));
  }
  // The callback may edit the list itself and runs after the limit, so what it leaves is what gets
  // hit.
  if (targetUpDate) targetUpDate(targets);

  auto hitLease = hitLists.Take();
  std::vector<eng::Ref<CharacterEntity>>& hits = *hitLease;
  // Copied into Refs because one hit can destroy a target that is still waiting for its turn.
  eng::AssignKeepingRoom(hits, targets.begin(), targets.end());
  eng::Ref<CharacterEntity> self(this);
  // A zero point makes HitDmg skip its shield check, which is how a blast that cannot be defended
  // gets through.
  const eng::Vec3 hitPos = isCanDef ? pos : eng::Vec3{};
  for (auto& ref : hits) {
    // The blast passes itself on as the attacker, so the remaining targets are dropped once it is
    // gone.
    if (!self.IsAlive()) return;
    CharacterEntity* t = ref.Get();
    if (!t) continue;
    // Power 0 means no push, and isNrmAtk false means a shield shows its effect without making the
    // attacker recoil.
    t->HitDmg(dmg, false, damageType, hitPos, this, 0, false, 0, -1);
    if (!hitEftName.empty())
      if (CharacterEntity* still = ref.Get()) still->CreateEFT(hitEftName, {}, {});
  }
}

// The effect is placed in the world and not attached, so it does not follow the character. Null
// comes back for an empty name or when the pool has none.
eng::SceneObject* CharacterEntity::CreateEFT(const std::string& eftName, eng::Vec3 offset, eng::Vec3 size) {
  if (eftName.empty()) return nullptr;
  // A zero size stands for normal scale, which lets BoomHit pass empty braces.
  if (size == eng::Vec3{}) size = {1, 1, 1};
  eng::SceneObject* eft = ObjectPool::Instantiate(eftName);
  if (!eft) return nullptr;
  // The offset is turned by the character's rotation first, so it is relative to the character and
  // not to the world axes.
  eft->transform.SetPosition(transform().rotation() * offset + transform().position());
  eft->transform.SetLocalScale(size);
  EnsureAutoReturn(eft);
  return eft;
}
