// Buffs on a character: adding and merging, the upkeep, the recomputation of the battle stats,
// damage and healing over time, the buff effects on the body, and direct healing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scratch.hpp"
#include "engine/render/material.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/configs.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/sca_eft_blink.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_icon_tips.hpp"

namespace {

constexpr float kPermanent = -999;
constexpr int kWhiteBuff = 13;  // gives the "jianke" model a white second look
constexpr std::string_view kClone = "(Clone)";

// Buffs dropped from a list, kept to be filled again: a pull or a slow given every step then
// takes no memory. Only one nobody else holds is reused.
constexpr std::size_t kSpareBuffs = 256;  // a bomb run slows a whole crowd at once
std::vector<std::shared_ptr<BattleBuff>>& SpareBuffs() {
  static std::vector<std::shared_ptr<BattleBuff>> spare = [] {
    std::vector<std::shared_ptr<BattleBuff>> v;
    v.reserve(kSpareBuffs);
    return v;
  }();
  return spare;
}

// `held`: one the caller still has (a merged buff handed back); it waits until let go.
void KeepSpare(std::shared_ptr<BattleBuff> b, bool held = false) {
  auto& spare = SpareBuffs();
  if (b && (held || b.use_count() == 1) && spare.size() < kSpareBuffs) spare.push_back(std::move(b));
}

// The creator's battle stats are copied into the buff's own (a spare one keeps their room).
std::shared_ptr<BattleBuff> MakeBuff(int id, CharacterEntity* creator) {
  static const Datas none;
  const Datas& stats = creator ? creator->entityData->battleDatas : none;
  auto& spare = SpareBuffs();
  // Best one of the same buff from a like creator: its texts and lists fit as they are.
  auto fits = [&](const BattleBuff& b) {
    return b.id == id && b.creatorData.name.has_value() == stats.name.has_value();
  };
  for (const bool exact : {true, false})
    for (std::size_t i = spare.size(); i-- > 0;) {
      if (spare[i].use_count() != 1 || (exact && !fits(*spare[i]))) continue;
      std::shared_ptr<BattleBuff> b = std::move(spare[i]);
      spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(i));
      b->Refill(id, creator, stats);
      return b;
    }
  return std::make_shared<BattleBuff>(id, creator, stats);
}

std::string CloneName(const std::string& eft) { return eft + std::string(kClone); }

// The pooled copy of `eft` is named `eft` + "(Clone)"; tested without building the name.
bool IsCloneOf(std::string_view name, std::string_view eft) {
  return name.size() == eft.size() + kClone.size() && name.starts_with(eft) && name.ends_with(kClone);
}

// The name of a pooled object without its "(Clone)".
std::string_view BaseName(std::string_view name) {
  if (name.ends_with(kClone)) name.remove_suffix(kClone.size());
  return name;
}

// The child holding the pooled copy of effect template `eft`.
eng::SceneObject* FindEffect(eng::SceneObject* parent, std::string_view eft) {
  if (!parent) return nullptr;
  for (int i = 0; i < parent->transform.childCount(); ++i) {
    eng::SceneObject* o = parent->transform.GetChild(i)->sceneObject();
    if (o && !o->IsDestroyed() && IsCloneOf(o->name, eft)) return o;
  }
  return nullptr;
}

eng::SceneObject* FindDescendant(eng::SceneObject* root, std::string_view name) {
  for (int i = 0; i < root->transform.childCount(); ++i) {
    eng::SceneObject* o = root->transform.GetChild(i)->sceneObject();
    if (!o || o->IsDestroyed()) continue;
    if (o->name == name) return o;
    if (eng::SceneObject* deeper = FindDescendant(o, name)) return deeper;
  }
  return nullptr;
}

// An anchor object `name` under `parent` at `local`, unrotated, scale 1.
eng::SceneObject* MakeAnchor(const char* name, eng::SceneObject* parent, eng::Vec3 local) {
  eng::SceneObject* a = eng::SceneObject::Create(name, parent);
  a->transform.SetLocalPosition(local);
  a->transform.SetLocalRotation(eng::Quat{});
  a->transform.SetLocalScale({1, 1, 1});
  return a;
}

// Every blink component of the effect, its own included.
void RestartBlinks(eng::SceneObject* effect, float duration) {
  // Listed first (starting a blink shows its object), into a kept list: a buff given again
  // every hit takes no memory.
  static eng::ScratchLists<SCA_EFT_Blink*> lists;
  const auto lease = lists.Take();
  std::vector<SCA_EFT_Blink*>& blinks = *lease;
  effect->VisitInChildren<SCA_EFT_Blink>(
      [&blinks](SCA_EFT_Blink& blink) {
        blinks.push_back(&blink);
        return false;
      },
      true);
  for (SCA_EFT_Blink* blink : blinks) blink->init(duration);
}

}  // namespace

eng::List<std::shared_ptr<BattleBuff>>& CharacterEntity::GetBuffList() { return entityData->Buffs(); }

bool CharacterEntity::HasBuff(int id) const { return GetBuff(id) != nullptr; }

std::shared_ptr<BattleBuff> CharacterEntity::GetBuff(int id) const {
  for (const auto& b : entityData->Buffs())
    if (b && b->id == id) return b;
  return nullptr;
}

bool CharacterEntity::isVTGO() const {
  for (const auto& b : entityData->Buffs())
    if (b && b->isVTGO()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Adding

std::shared_ptr<BattleBuff> CharacterEntity::AddBuff(int id, bool isUpLife, CharacterEntity* creator,
                                                     const std::function<void(BattleBuff&)>& upBuff) {
  if (!Configs::buffs.Item(id)) {
    eng::LogError("Buffs: no row for buff " + std::to_string(id) + ", nothing added to " +
                  (sceneObject() ? sceneObject()->name : std::string("a character")));
    return nullptr;
  }
  std::shared_ptr<BattleBuff> b = MakeBuff(id, creator);

  auto& list = GetBuffList();
  bool standing = false;
  bool merged = false;  // into the standing one's charges: the new one only goes back to the caller
  // One entry per id: the first standing one takes the merge, so the new buff never sits twice.
  for (int i = 0; i < list.Count(); ++i) {
    std::shared_ptr<BattleBuff>& s = list[i];
    if (!s || s->id != id) continue;
    standing = true;
    if (s->exCount >= 1) {
      s->exCount += b->exCount;
      merged = true;
    } else {
      b->overCount = s->overCount;
      std::shared_ptr<BattleBuff> old = std::move(s);
      s = b;
      KeepSpare(std::move(old));
    }
    if (b->isOver) ++s->overCount;
    break;
  }
  if (upBuff) upBuff(*b);
  if (!standing) list.Add(b);
  b->UpDuration();
  if (b->isVTGO() && invincibleTime <= 0) {
    SetState("");
    if (rigidbodyCtrl) rigidbodyCtrl->initState();
  }
  UpBuff(-1);
  if (isUpLife) UpBuffLief(0);
  BuffUpBlinkSEF(*b);
  if (isPlayer()) UI_IconTips::UpBuff();
  if (merged) KeepSpare(b, true);
  return b;
}

// ---------------------------------------------------------------------------------------------
// Upkeep

void CharacterEntity::UpBuffLief(float time) {
  auto& list = GetBuffList();
  if (list.Count() == 0) {
    // A death empties the list directly; the effects it leaves go at the next upkeep.
    if (HasBuffEffects()) UpBuffEFT();
    return;
  }
  auto row = entityData->config();
  // Bosses shake every buff off twice as fast while stunned, judged once for the whole pass.
  const bool fastBoss = !isPlayer() && row && row->isBoss && isVTGO();
  bool removed = false;
  // By index: a tick may kill the character, whose death empties the list, and a removal moves
  // the next buff into the current place.
  for (int i = 0; i < list.Count();) {
    std::shared_ptr<BattleBuff> b = list[i];
    if (!b) {
      list.erase(list.begin() + i);
      continue;
    }
    try {
      if (b->isTimeCount) {
        b->timeCount += time;
        if (b->timeCount >= 1) UpBuff(b->id);
        if (i >= list.Count() || list[i] != b) continue;
      }
      if (b->duration == kPermanent) {
        ++i;
        continue;
      }
      if (time > 0) {
        b->duration -= time;
        if (fastBoss) b->duration -= time;
      }
      const float remaining = b->exCount >= 1 ? static_cast<float>(b->exCount) : b->duration;
      if (remaining <= 0) {
        list.erase(list.begin() + i);
        removed = true;
        KeepSpare(std::move(b));
        continue;
      }
    } catch (const std::exception& e) {
      eng::LogError(e.what());
    }
    ++i;
  }
  UpBuffEFT();
  if (removed) UpBuff(-1);
}

// ---------------------------------------------------------------------------------------------
// Recomputation

void CharacterEntity::UpBuff(int buffId) {
  Datas& d = entityData->battleDatas;
  auto read = [&d](float& hp0, float& hpRatio, float& mpRatio) {
    hp0 = d.hp;
    hpRatio = d.hpMax == 0 ? 0.0f : d.hp / d.hpMax;  // as hpPct: no NaN from a zero maximum
    mpRatio = d.mpMax == 0 ? 1.0f : d.mp / d.mpMax;
  };
  float hp0 = 0, hpRatio = 0, mpRatio = 1;
  read(hp0, hpRatio, mpRatio);
  Datas plus;
  Datas pct(1);
  pct.hp = 0;
  pct.mp = 0;

  auto& list = GetBuffList();
  for (int i = 0; i < list.Count(); ++i) {
    std::shared_ptr<BattleBuff> b = list[i];
    if (!b) continue;
    const bool active = !b->isTimeCount || b->timeCount >= 1;
    if (!active) continue;
    float dmgPct = 0, dmgData = 0;
    if (buffId != -1 && b->id != buffId) {
      // A tick of another buff: this one still sets the stats, but heals and hurts only on its
      // own tick.
      if (b->isTimeCount) continue;
      const float hpPlus = plus.hp, mpPlus = plus.mp, hpPct = pct.hp, mpPct = pct.mp;
      b->ApplyBuffData(plus, pct, dmgPct, dmgData);
      plus.hp = hpPlus, plus.mp = mpPlus, pct.hp = hpPct, pct.mp = mpPct;
      continue;
    }
    b->ApplyBuffData(plus, pct, dmgPct, dmgData);
    if (b->isTimeCount) b->timeCount -= 1;
    float dot = dmgData;
    if (dmgPct != 0) dot += d.hpMax * dmgPct;
    if (dot != 0) {
      HitDmg(std::max(std::fabs(dot), 1.0f), false, DamageType::Non, eng::Vec3{}, b->creator(), 0, true, 0, -1);
      read(hp0, hpRatio, mpRatio);
    }
  }

  plus.atkDMG = 0;
  plus.mgcDMG = 0;
  d = entityData->charData * pct + plus;
  d.atkDMG = pct.atkDMG;
  d.mgcDMG = pct.mgcDMG;
  d.hp = hpRatio * d.hpMax;
  d.mp = mpRatio * d.mpMax;
  const float healHP = plus.hp + d.hpMax * pct.hp;
  d.hp += healHP;
  const float healMP = plus.mp + d.mpMax * pct.mp;
  d.mp += healMP;
  d.hp = std::min(d.hp, d.hpMax);
  d.mp = std::max(std::min(d.mp, d.mpMax), 0.0f);
  if (hp0 > 0 && d.hp < 1) {
    d.hp = 1;  // the recomputation never kills; only damage over time does
  } else if (healHP != 0) {
    BattleUIManager::ShowHealingTips(healHP, 50, "00FF1DFF", sceneObject());
  }
  if (healMP > 0) BattleUIManager::ShowHealingTips(healMP, 0, "00D3FFFF", sceneObject());
}

// ---------------------------------------------------------------------------------------------
// Effects

void CharacterEntity::MakeBuffAnchors() {
  eng::SceneObject* self = sceneObject();
  BodyData& bd = bodyData();
  rHand = MakeAnchor("RHand buffs", bd.RHand.Get() ? bd.RHand.Get() : self, {});
  weapon = MakeAnchor("WP buffs", bd.wp.Get() ? bd.wp.Get() : self, {});
  // Feet and head effects follow the character, not the bones' swing.
  for (auto [anchor, name, bone, local] :
       {std::tuple{&foot, "Foot buffs", bd.foot.Get(), eng::Vec3{}},
        std::tuple{&head, "Head buffs", bd.head.Get(), eng::Vec3{0, selfSize.y, 0}}}) {
    eng::SceneObject* a = MakeAnchor(name, bone ? bone : self, local);
    a->transform.SetParent(self, eng::ParentMode::KeepWorld);
    a->transform.SetLocalRotation(eng::Quat{});
    a->transform.SetLocalScale({1, 1, 1});
    *anchor = a;
  }
}

eng::SceneObject* CharacterEntity::BuffAnchor(const std::string& pos) const {
  if (pos == "RHand") return rHand.Get();
  if (pos == "Foot") return foot.Get();
  if (pos == "Head") return head.Get();
  if (pos == "WP") return weapon.Get();
  return buffTrans.Get();
}

void CharacterEntity::UpWhitePass(bool on) {
  if (!on) {
    // The white look goes with the buff that gave it.
    if (eng::SpriteView* view = whitePass_.Get()) view->extraMaterials.clear();
    whitePass_ = nullptr;
    return;
  }
  if (whitePass_.IsAlive()) return;
  eng::SceneObject* model = FindDescendant(sceneObject(), "jianke");
  eng::SpriteView* view = model ? model->Get<eng::SpriteView>() : nullptr;
  if (!view) return;  // a model without "jianke" has no sword to light
  auto white = eng::Assets::Load<eng::Material>("Mat/Mat_white");
  if (!white) {
    eng::LogError("找不到材质:Mat/Mat_white");
    return;
  }
  view->extraMaterials.resize(std::max<std::size_t>(view->extraMaterials.size(), 1));
  view->extraMaterials[0] = *white;
  whitePass_ = view;
}

bool CharacterEntity::HasBuffEffects() const {
  for (const eng::Ref<eng::SceneObject>& ref : {buffTrans, rHand, foot, head, weapon})
    if (eng::SceneObject* anchor = ref.Get(); anchor && anchor->transform.childCount() > 0) return true;
  return whitePass_.IsAlive();
}

void CharacterEntity::UpBuffEFT() {
  eng::SceneObject* self = sceneObject();
  if (!self) return;
  if (!rHand.IsAlive()) MakeBuffAnchors();
  if (!buffTrans.IsAlive()) {
    eng::SceneObject* body = bodyData().body.Get();
    if (!body || body == self) {
      eng::LogError(self->name + "没有找到bip001");
      body = self;
    }
    buffTrans = MakeAnchor("Body Buff", body, {0, selfSize.y * 0.5f, 0});
  }

  // Every step for every character: the list keeps its capacity.
  static eng::ScratchLists<std::string_view> scratch;
  const auto handled = scratch.Take();
  bool white = false;
  for (const auto& b : GetBuffList()) {
    if (!b || b->eft.empty()) continue;
    if (std::find(handled->begin(), handled->end(), b->eft) != handled->end()) continue;
    if (b->id == kWhiteBuff) white = true;
    handled->push_back(b->eft);
    eng::SceneObject* anchor = BuffAnchor(b->pos);
    if (isDeath || !anchor) continue;
    if (FindEffect(anchor, b->eft)) continue;
    eng::SceneObject* effect = ObjectPool::Instantiate(b->eft);
    if (!effect) continue;
    // Found again by this name, whatever the template calls itself.
    effect->name = CloneName(b->eft);
    RestartBlinks(effect, b->duration);
    const float takenY = effect->transform.position().y;
    effect->transform.SetParent(anchor, eng::ParentMode::KeepWorld);
    effect->transform.SetLocalPosition({});
    if (b->pos == "Foot" || b->pos == "Head") {
      eng::Vec3 p = effect->transform.position();
      p.y = takenY + anchor->transform.position().y;
      effect->transform.SetPosition(p);
    }
    if (b->posV && !b->posV->empty()) effect->transform.SetLocalPosition(MyMathf::Float2Vec3(b->posV));
    if (b->rotV && !b->rotV->empty()) effect->transform.SetLocalEulerAngles(MyMathf::Float2Vec3(b->rotV));
  }
  UpWhitePass(white && !isDeath);

  // Effects whose buff went go back to the pool.
  for (const eng::Ref<eng::SceneObject>& ref : {buffTrans, rHand, foot, head, weapon}) {
    eng::SceneObject* anchor = ref.Get();
    if (!anchor) continue;
    for (int i = anchor->transform.childCount() - 1; i >= 0; --i) {
      eng::SceneObject* o = anchor->transform.GetChild(i)->sceneObject();
      if (!o || o->IsDestroyed()) continue;
      if (std::find(handled->begin(), handled->end(), BaseName(o->name)) == handled->end()) ObjectPool::Return(o);
    }
  }
}

void CharacterEntity::BuffUpBlinkSEF(const BattleBuff& v) {
  if (v.eft.empty() || isDeath) return;
  if (eng::SceneObject* effect = FindEffect(BuffAnchor(v.pos), v.eft)) RestartBlinks(effect, v.duration);
}

// ---------------------------------------------------------------------------------------------
// Healing

void CharacterEntity::Heal(float v) {
  Datas& d = entityData->battleDatas;
  d.hp += v;
  BattleUIManager::ShowHealingTips(v, 50, "00FF1DFF", sceneObject());
  d.hp = std::min(d.hp, d.hpMax);
  if (isPlayer()) TreasuresManager::RunTrigger(TreasuresData::TriggerType::HEAL_HP, nullptr, {});
}

void CharacterEntity::HealMP(float v) {
  if (!isPlayer() && UserSaveData::body && UserSaveData::body->gameBalance() >= 4) v *= 2;
  Datas& d = entityData->battleDatas;
  d.mp = std::max(std::min(d.mp + v, d.mpMax), 0.0f);
  if (isPlayer() && v > 0) TreasuresManager::RunTrigger(TreasuresData::TriggerType::HEAL_MP, nullptr, {});
}

void CharacterEntity::HealNP(float v) {
  if (isPlayer()) PlayerData::AddNP(v);
}

bool CharacterEntity::isCanMp(float v, bool isMins) {
  if (v > mp()) return false;
  if (isMins) HealMP(-v);
  return true;
}
