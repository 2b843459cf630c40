/*
 * Changes what the player wears and rebuilds everything derived from it. Add writes the slot map
 * in the slot save, then Rebuild derives the merged hit actions, the dash list and the attribute
 * sums from the worn and fusion maps and refreshes the HUD. The slot must be written before the
 * rebuild, because each step reads the maps afresh. Hit actions are updated in place to keep their
 * cooldowns, while the sums and the dash list are made anew.
 */
#include <algorithm>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/windows/ui_ex_skill_list.hpp"
#include "game/windows/ui_treasures_skill.hpp"

namespace {

// Worn treasures first, then the fusion ones, each in its map order.
template <class F>
void ForEachWorn(F&& f) {
  // The order shows in the result: UpExSkill appends new hit actions in the order met here, and
  // creates each from its first carrier. Null values are emptied slots.
  for (const auto& [slot, t] : TreasuresManager::treasureDic())
    if (t) f(t);
  for (const auto& [slot, t] : TreasuresManager::treasureFusionDic())
    if (t) f(t);
}

// The rebuild `Add` and `UpFusion` repeat a frame later; safe without a player.
void Rebuild(bool withLevel) {
  // UpExSkill already refreshes the HUD, but with the old sums still in place; the UpUI below
  // repeats it after UpAttr has stored the new ones.
  TreasuresManager::UpExSkill();
  TreasuresManager::UpAttr();
  TreasuresManager::UpUI();
  if (withLevel) PlayerData::UpLv();
}

}  // namespace

eng::Dictionary<int, std::shared_ptr<TreasuresData>>& TreasuresManager::treasureDic() {
  return TreasuresSaveData::body->treasureDic;
}

eng::Dictionary<int, std::shared_ptr<TreasuresData>>& TreasuresManager::treasureFusionDic() {
  return FusionSaveData::body->treasureEquipDic;
}

TreasuresAttr& TreasuresManager::treasuresAttr() {
  TreasuresSaveData& save = *TreasuresSaveData::body;
  // A save without sums gets an empty set that is stored, so changes made through the returned
  // reference are kept.
  if (!save.treasuresAttr) save.treasuresAttr = std::make_shared<TreasuresAttr>();
  return *save.treasuresAttr;
}

eng::List<std::shared_ptr<HitActionData>>& TreasuresManager::hitActList() {
  return TreasuresSaveData::body->hitActList;
}

CharacterEntity* TreasuresManager::self() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

std::shared_ptr<TreasuresData> TreasuresManager::GetTreasuresData(int type) {
  std::shared_ptr<TreasuresData> found;
  treasureDic().TryGetValue(type, found);
  return found;
}

void TreasuresManager::init() {
  TreasuresSaveData& save = *TreasuresSaveData::body;
  save.chestUidCount = 0;
  save.uidCount = 0;
  // Cleared before the rebuilds, so they see only the fusion treasures. A hit action still carried
  // there keeps its running cooldown.
  treasureDic().Clear();
  UpExSkill();
  UpAttr();
}

void TreasuresManager::Add(const std::shared_ptr<TreasuresData>& treasuresData, bool isAudio) {
  // Checked before anything changes, so a refused treasure leaves the slot and its old content
  // untouched.
  auto row = treasuresData ? treasuresData->data() : nullptr;
  if (!row) {
    eng::LogError("TreasuresManager.Add: no Treasures row for treasure " +
                  (treasuresData ? std::to_string(treasuresData->id) : std::string("(none)")) + "; it is not worn");
    return;
  }
  const int s = row->type;
  if (std::shared_ptr<TreasuresData>* worn = treasureDic().Find(s)) {
    // Wearing what is already worn would also drop it: one treasure would be in two places.
    if (*worn && *worn != treasuresData) {
      // Holds its own share of the old treasure, because UnLoadTreasures below sets the slot that
      // `worn` points to to null.
      const std::shared_ptr<TreasuresData> old = *worn;
      CharacterEntity* player = self();
      const eng::Vec3 at = player ? player->transform().position() : eng::Vec3{};
      if (!CreateItem(old, at + eng::Vec3{0, 1, 0}, false, false))
        eng::LogError("TreasuresManager.Add: treasure " + std::to_string(old->id) +
                      " could not be put down; it is no longer worn and lies nowhere");
      // This rebuilds the hit actions with the slot empty, so one that only the old treasure
      // carried leaves the list. If the new treasure has it too, it returns as a new entry without
      // the old cooldown.
      UnLoadTreasures(old);
    }
  } else {
    treasureDic().Add(s, treasuresData);
  }
  treasureDic().Set(s, treasuresData);
  if (s == 0) PutWeapon(treasuresData);
  if (s == 1) PlayerData::UpShuriken(row->effetID, treasuresData->lv, false);
  Rebuild(true);
  if (isAudio) AudioManager::PlayEffect("装备道具", false, 1);
  // Captures nothing: it rebuilds from whatever is worn when it runs, including changes made in
  // the meantime.
  GameManager::DelayAction(
      eng::Clock::frameDelta, [] { Rebuild(true); }, 1);
}

void TreasuresManager::UnLoadTreasures(const std::shared_ptr<TreasuresData>& treasuresData) {
  auto row = treasuresData ? treasuresData->data() : nullptr;
  if (!row) {
    eng::LogError("TreasuresManager.UnLoadTreasures: a treasure without a Treasures row is worn in no slot");
    return;
  }
  // The attribute sums stay as they were until the next UpAttr, which Add reaches through Rebuild.
  treasureDic().Set(row->type, nullptr);
  UpExSkill();
}

void TreasuresManager::UpExSkill() {
  std::vector<std::shared_ptr<HitActionData>> merged;
  ForEachWorn([&](const std::shared_ptr<TreasuresData>& t) {
    for (const auto& h : t->hitActionDataList) {
      if (!h) continue;
      int level = h->lv;
      bool found = false;
      for (const auto& e : merged)
        if (e->id == h->id) {
          level = std::max(level, e->lv);
          found = true;
        }
      if (!found) {
        // A new record, so raising the level below never alters the one rolled on the treasure.
        merged.push_back(std::make_shared<HitActionData>(h->id, level, t));
        continue;
      }
      for (const auto& e : merged)
        if (e->id == h->id) {
          e->isNewLv = true;
          // Each further carrier raises the entry again: levels 1 and 2 give 3, and a third
          // carrier at level 1 gives 4.
          e->lv = level + 1;
          e->treasuresData = h->treasuresData;
        }
    }
  });

  eng::List<std::shared_ptr<HitActionData>>& list = hitActList();
  for (const auto& e : merged) {
    bool kept = false;
    for (const auto& h : list)
      if (h && h->id == e->id) {
        // Only the level and its flag are copied into a kept entry, so rebuilding never resets a
        // cooldown.
        h->lv = e->lv;
        h->isNewLv = e->isNewLv;
        kept = true;
      }
    if (!kept) list.Add(e);
  }
  std::erase_if(list, [&](const std::shared_ptr<HitActionData>& h) {
    return !h || std::none_of(merged.begin(), merged.end(), [&](const auto& e) { return e->id == h->id; });
  });
  UpUI();
  GetDashDataList();
}

void TreasuresManager::UpAttr() {
  auto sums = std::make_shared<TreasuresAttr>();
  ForEachWorn([&](const std::shared_ptr<TreasuresData>& t) {
    auto row = t->data();
    if (row && row->attrID >= 0 && t->attr) *sums += *t->attr;
  });
  // Stored before the level update, which therefore runs before the caps. ChekcAttr then changes
  // this same stored object, so later readers get the capped values.
  TreasuresSaveData::body->treasuresAttr = sums;
  PlayerData::UpLv();
  ChekcAttr(*sums);
}

void TreasuresManager::ChekcAttr(TreasuresAttr& a) {
  // Compared as double because 0.35f lies just below 0.35: a value already capped is not written
  // again. Negative sums pass through unchanged.
  if (static_cast<double>(a.GetAttr(13)) > 0.35) a.SetAttr(13, 0.35f);
  if (a.GetAttr(14) > 0.6f) a.SetAttr(14, 0.6f);
  if (a.GetAttr(7) > 0.6f) a.SetAttr(7, 0.6f);
}

std::vector<std::shared_ptr<TreasuresDashData>>& TreasuresManager::GetDashDataList() {
  dashList.clear();
  if (auto worn = GetTreasuresData(3))
    for (const auto& d : worn->dashList)
      if (d) dashList.push_back(d);
  std::shared_ptr<TreasuresData> fusion;
  if (treasureFusionDic().TryGetValue(3, fusion) && fusion) {
    std::vector<std::shared_ptr<TreasuresDashData>> rest;
    for (const auto& d : fusion->dashList)
      if (d) rest.push_back(d);
    for (auto& d : dashList) {
      auto same = std::find_if(rest.begin(), rest.end(), [&](const auto& f) { return f->id() == d->id(); });
      if (same == rest.end()) continue;
      // Merged into a new record because `d` is shared with the worn treasure, whose own level
      // must stay. Worn level 1 and fusion level 3 give 4.
      auto m = std::make_shared<TreasuresDashData>(d->id(), d->lv);
      m->lv = std::max((*same)->lv, d->lv) + 1;
      d = m;
      // Taken out so the fusion effect is neither merged twice nor appended again below.
      rest.erase(same);
    }
    dashList.insert(dashList.end(), rest.begin(), rest.end());
  }
  return dashList;
}

void TreasuresManager::UpUI() {
  // Only battle scenes have the HUD; elsewhere the skills are rebuilt when a battle starts.
  UI_ExSkillList* list = UI_ExSkillList::instance();
  if (!list) return;
  PlayerData::UpSkillData();
  PlayerData::UpMp();
  if (UI_TreasuresSkill* slots = UI_TreasuresSkill::instance()) slots->UpView();
  list->UpView();
}

void TreasuresManager::UpFusion() {
  // False only skips the extra level update at the end; UpAttr still makes one.
  Rebuild(false);
  GameManager::DelayAction(
      eng::Clock::frameDelta, [] { Rebuild(false); }, 1);
}

void TreasuresManager::PutWeapon(const std::shared_ptr<TreasuresData>& treasuresData) {
  auto row = treasuresData ? treasuresData->data() : nullptr;
  // The row is only checked for existence. A null treasure or one without a Treasures row passes
  // silently.
  if (row && !Configs::weapon.Item(row->effetID))
    eng::LogError("TreasuresManager.PutWeapon: no Weapon row " + std::to_string(row->effetID) + " for treasure " +
                  std::to_string(treasuresData->id));
}
