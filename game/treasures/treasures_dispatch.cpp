/*
 * Turns battle events into the effects of the worn treasures and keeps the cooldowns that gate
 * them. A trigger goes from RunTrigger through the checks in RunHitAction to one treasure_effects
 * function. GetHitActData finds a ready entry in the saved hitActList, TriggerAct puts it on
 * cooldown, and UpTime and DownSkillCD bring it back. GetHitDMG and ShurikenLogic stand outside
 * the switch but look up their passives in the same list.
 */
#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/number_text.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasure_effects.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr int kHunter = 2003, kSpirit = 2004, kVenom = 2005;
constexpr int kVenomBuff = 102005;

// Keeps the nesting depth right on every way out.
struct Nested {
  // A reference, so the destructor lowers the same counter the constructor raised, also on an
  // early return or exception. A copy would lower it twice, hence the deleted copy operations.
  int& depth;
  explicit Nested(int& d) : depth(d) { ++depth; }
  ~Nested() { --depth; }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;
};

}  // namespace

void TreasuresManager::RunTrigger(TreasuresData::TriggerType triggerType, eng::SceneObject* bullet,
                                  const std::vector<CharacterEntity*>& hitTarget) {
  RunHitAction(triggerType, bullet, hitTarget);
}

void TreasuresManager::RunHitAction(TreasuresData::TriggerType triggerType, eng::SceneObject*,
                                    const std::vector<CharacterEntity*>& hitTarget) {
  using T = TreasuresData::TriggerType;
  const int type = static_cast<int>(triggerType);
  // ATK (0), NULL_ (-1) and the unused value 2 end here, before the depth count and before
  // onTrigger sees them.
  if (type < 1 || type > 12 || type == 2) return;
  // Effects that deal damage raise triggers again; a pair of hit actions without cooldowns
  // would do so without end.
  if (depth_ >= kMaxDepth) {
    eng::LogError("TreasuresManager: triggers nested over " + std::to_string(kMaxDepth) + " deep; trigger " +
                  std::to_string(type) + " runs nothing");
    return;
  }
  // Counted only after the limit check, so a refused call leaves the depth alone. Depths 0 to 31
  // run; a 33rd nested call is refused.
  Nested nested(depth_);
  if (onTrigger) onTrigger(triggerType);
  namespace fx = treasure_effects;
  switch (triggerType) {
    case T::Shuriken: fx::Shuriken(hitTarget); break;
    case T::Ninjutsh: fx::Ninjutsu(hitTarget); break;
    case T::MeleeDMG: fx::Melee(hitTarget); break;
    case T::KILL: fx::Kill(); break;
    case T::BEHIT: fx::BeHit(); break;
    case T::DASH: fx::Dash(); break;
    case T::IISEN: fx::DashEnd(); break;
    case T::IISENHIT: fx::DashThrough(hitTarget); break;
    case T::HITDMG: fx::HitDamage(hitTarget); break;
    case T::HEAL_HP: fx::HealHp(); break;
    case T::HEAL_MP: fx::HealMp(); break;
    default: break;
  }
}

bool TreasuresManager::GetHitActData(int id, std::shared_ptr<HitActionData>& data) {
  data = nullptr;
  // An entry with the right id that is still cooling down is passed over and the search goes on.
  for (const auto& h : hitActList())
    if (h && h->id == id && h->cd <= 0) {
      data = h;
      return true;
    }
  return false;
}

void TreasuresManager::TriggerAct(HitActionData& h) {
  // Read once so both fields hold the same length; DownSkillCD later takes its share from maxCD.
  const float cd = h.runCd();
  h.cd = cd;
  h.maxCD = cd;
}

void TreasuresManager::UpTime(float time) {
  const RunTimeSaveData& run = *RunTimeSaveData::body;
  if (run.gameMode == RunTimeSaveData::GameMode::endlees && run.countDown == -1) return;
  // An entry at 0.01 stepped by 0.02 ends at -0.01, which still counts as ready. Entries at or
  // below 0 are skipped and drift no further.
  for (const auto& h : hitActList())
    if (h && h->cd > 0) h->cd -= time;
}

void TreasuresManager::DownSkillCD(int index, float p) {
  if (std::shared_ptr<SkillBase>* skill = PlayerData::skillDic().Find(index); skill && *skill) {
    SkillBase& s = **skill;
    // The share is of the full cooldown, not of what remains: with cd 10 and p 0.2, 5 left becomes
    // 3 and 1 left becomes 0.
    s.nowCD = std::max(0.0f, s.nowCD - s.cd() * p);
  }
  for (const auto& h : hitActList()) {
    if (!h) continue;
    auto row = h->data();
    if (!row || !row->isDownCD) continue;
    // With maxCD 20 and p 0.1, a full share takes off 2 and the half share 1. Kind 2 gets the full
    // share under its own index.
    if (index == 3 || row->cdType == index)
      h->cd -= p * h->maxCD;
    else if (row->cdType == 2)
      h->cd -= 0.5f * p * h->maxCD;
    h->cd = std::max(0.0f, h->cd);
  }
}

bool TreasuresManager::GetDashData(int id, std::shared_ptr<TreasuresDashData>& data) {
  if (dashList.empty()) return false;
  for (const auto& d : dashList)
    if (d && d->id() == id) {
      data = d;
      return true;
    }
  return false;
}

float TreasuresManager::GetHitDMG(float dmg, DamageType damageType, CharacterEntity* hitTarget, int passId) {
  if (damageType != DamageType::Shuriken || passId == kHunter || !hitTarget) return dmg;
  CharacterEntity* player = self();
  if (!player || !player->entityData) return dmg;
  const float atk = player->atk();
  const float bulletPct = PlayerData::body->bulletData ? PlayerData::body->bulletData->pct() : 0.0f;
  float sum = 0;
  for (const auto& [slot, t] : treasureDic()) {
    if (!t) continue;
    const bool carries = std::any_of(t->hitActionDataList.begin(), t->hitActionDataList.end(),
                                     [](const auto& h) { return h && h->id == kHunter; });
    // The entry comes from the merged list, so its parameters follow the merged level, not that of
    // the treasure being looped over.
    std::shared_ptr<HitActionData> h;
    if (!carries || !GetHitActData(kHunter, h)) continue;
    const float b = h->paraB();
    if (b <= 0) continue;  // no step size: no bonus (rather than a division by zero)
    // Clamped first: a tiny step would not fit an integer.
    const float steps = std::clamp((1 - hitTarget->hpPct()) / b, 0.0f, 1.0e6f);
    // The cast drops the unfinished step: at half health with b 0.2, 2.5 becomes 2 steps, so atk
    // 100, rate 1 and paraA 0.1 add 20.
    sum += atk * bulletPct * (h->paraA() * static_cast<float>(static_cast<int>(steps)));
  }
  return dmg + sum;
}

void TreasuresManager::ShurikenLogic(eng::SceneObject*, const std::vector<CharacterEntity*>& hitTarget) {
  CharacterEntity* player = self();
  std::shared_ptr<HitActionData> h;
  if (player && GetHitActData(kSpirit, h)) player->HealNP(h->paraA());
  // One draw decides for all targets of the hit, and none is made unless the passive is ready.
  if (!GetHitActData(kVenom, h) || !Chance(h->paraB())) return;
  const float a = h->paraA();
  const float duration = h->GetPara(2, false, 0, nullptr);
  for (CharacterEntity* c : hitTarget) {
    if (!c) continue;
    std::shared_ptr<BattleBuff> buff = c->AddBuff(kVenomBuff, true, player);
    if (!buff) continue;
    buff->duration = duration;
    buff->UpDuration();
    const std::string text = "HP(-" + FloatText(a) + ")";
    // The first text is replaced, so a buff that already has one does not collect another with
    // each hit.
    if (buff->datas.empty())
      buff->datas.push_back(text);
    else
      buff->datas.front() = text;
  }
}

// A p of 1 or more always passes, as the draw never exceeds 1.
bool TreasuresManager::Chance(float p) { return eng::Random::Value() <= p; }
