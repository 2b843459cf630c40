/*
 * Prices and carries out the paid refresh of the shop. The price is built from the level record's
 * stage and multiplier, the price table and a talent, and both the wallet listener and the fixed
 * step redraw it through SetPirce. The fixed step also arms or drops the prompt by distance. The
 * armed prompt leads to Interact, which checks the conditions again, takes the gold, raises the
 * multiplier, redraws the price and then refreshes the shop.
 */
#include "game/levels/casting_table_entity.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

constexpr int kLastPriceRow = 5;
constexpr float kRowShare = 0.1f;
constexpr float kRefGrowth = 1.25f;
const eng::Vec3 kPromptOffset{0, -1, 0};

// Adding and removing each build their listener here, so both name the same method on the same
// object.
AssetListener PriceListener(CastingTableEntity* self) {
  return AssetListener::Bind<&CastingTableEntity::SetPirce>(self);
}

// Before the run's wallet is set up (the altar comes alive with its scene, ahead of the stage's
// set-up) there is no gold to compare with; the price is drawn once there is.
bool WalletReady() { return AssetManager::asset && AssetManager::asset->Find(static_cast<int>(AssetType::gold)); }

// Truncation toward zero that stops at the ends of int (and reads 0 for NaN) rather than
// overflowing.
int Trunc(float v) {
  // NaN has to be caught first: it fails both comparisons below, and converting it to int is
  // undefined.
  if (std::isnan(v)) return 0;
  // As a float the largest int rounds up to 2147483648, which no longer fits, so equality must
  // count as too large.
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

int CastingTableEntity::refCount() const { return LevelSaveData::body ? LevelSaveData::body->shopRefCount : 1; }

// Without a level record the new value is dropped and the getter goes on returning 1.
void CastingTableEntity::setRefCount(int v) {
  if (LevelSaveData::body) LevelSaveData::body->shopRefCount = v;
}

int CastingTableEntity::NextRefCount(int refCount) {
  // Widened before the addition so that the largest int does not overflow. For example, 3 gives 4
  // * 1.25 = 5, and 5 gives 7.5, cut to 7.
  const std::int64_t next = static_cast<std::int64_t>(refCount) + 1;
  return Trunc(static_cast<float>(next) * kRefGrowth);
}

// The fixed step asks for the price again and again, so the error is held back after the first
// time. One flag serves all rows: a second missing row on the same altar goes unlogged.
int CastingTableEntity::PriceRow(int level) {
  if (auto row = Configs::treasuresPrice.Item(level)) return row->cost;
  if (!priceRowLogged_)
    eng::LogError("CastingTableEntity: no TreasuresPrice row " + std::to_string(level) +
                  "; the refresh price counts it as 0");
  priceRowLogged_ = true;
  return 0;
}

int CastingTableEntity::GetCost() {
  // A scene without a row (stage -1) prices as stage 0.
  const int stage = LevelSaveData::body ? std::clamp(LevelSaveData::body->stage(), 0, kLastPriceRow) : 0;
  // Each stage of the sum is truncated before the next. With rows of 200 and 100 the base is 20 +
  // 10 = 30; a multiplier of 3 makes it 90, and a talent share of 0.25 leaves 67.5, cut to 67. On
  // stage 0 the same row counts twice.
  const int base = Trunc(kRowShare * static_cast<float>(PriceRow(stage)) + kRowShare * static_cast<float>(PriceRow(0)));
  const int scaled = Trunc(static_cast<float>(refCount()) * static_cast<float>(base));
  const float t = TalentTreeSaveData::GetTalentData(kCostTalent, 0);
  return Trunc((1 - t) * static_cast<float>(scaled));
}

void CastingTableEntity::SetPirce(AssetType, int) {
  // A skipped draw leaves the remembered cost at its starting -1, so the fixed step sees a
  // difference and draws once the wallet exists.
  if (!WalletReady()) return;
  const int cost = GetCost();
  // Gold equal to the price is enough; Interact uses the same comparison, so the red text and the
  // refusal agree.
  const bool isShort = AssetManager::GetAsset(AssetType::gold) < cost;
  const std::string text = AssetManager::GetPrice(cost);
  // Rebuilt at every wallet change: the red text is written over a kept one.
  if (isShort) {
    StringTools::SetColorInto(priceText_, text, "FF0000");
    UIProcessing::SetText(sceneObject(), "Price", priceText_);
  } else {
    UIProcessing::SetText(sceneObject(), "Price", text);
  }
  shownCost_ = cost;
  shownShort_ = isShort;
}

void CastingTableEntity::OnCreate() {
  OnFixedUpdateFunc(true);
  SetPirce(AssetType::gold, 0);
}

void CastingTableEntity::OnEnabled() {
  MonoUpdateBase::OnEnabled();
  AssetManager::AddEvent(PriceListener(this));
}

void CastingTableEntity::OnDisabled() {
  MonoUpdateBase::OnDisabled();
  AssetManager::RemoveEvent(PriceListener(this));
}

void CastingTableEntity::OnDestroyed() {
  MonoUpdateBase::OnDestroyed();
  AssetManager::RemoveEvent(PriceListener(this));
}

void CastingTableEntity::FixedUpdateFunc() {
  // Done ahead of the shop and distance checks, which return early, so the label stays current
  // when the player is far away.
  if (WalletReady())
    if (const int cost = GetCost();
        cost != shownCost_ || (AssetManager::GetAsset(AssetType::gold) < cost) != shownShort_)
      SetPirce(AssetType::gold, 0);
  if (!Npc_ShopMaster::instance()) {
    if (!noShopLogged_)
      eng::LogError("CastingTableEntity: \"" + sceneObject()->name +
                    "\" stands in a scene without a shop keeper; it offers no refresh");
    noShopLogged_ = true;
    Hide();
    return;
  }
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || (player->transform().position() - transform().position()).Length() > kReach) {
    Hide();
    return;
  }
  // An open window keeps a new prompt from arming but does not take down one that is already up.
  if (isShow || UIManager::windowCount > 0) return;
  eng::Ref<CastingTableEntity> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow; }, kPromptText, sceneObject(), kPromptOffset,
      GameAction::Bind<&CastingTableEntity::Interact>(this));
}

void CastingTableEntity::Hide() { InteractPrompt::Disarm(isShow); }

void CastingTableEntity::Interact() {
  CharacterEntity* player = InteractPrompt::Player();
  Npc_ShopMaster* shop = Npc_ShopMaster::instance();
  // Checked again because the player may have jumped or a window may have opened since the prompt
  // was armed.
  if (player && shop && InteractPrompt::OnGround(*player) && UIManager::windowCount <= 0) {
    const int cost = GetCost();
    if (AssetManager::GetAsset(AssetType::gold) < cost) {
      if (UI_TipsText* tips = UI_TipsText::instance())
        tips->Show(CFG_Text::GetText(kShortText), false, player->sceneObject());
    } else {
      // The cost was read before the multiplier rises, so the player pays the price shown. Raising
      // the multiplier is no wallet change, hence the explicit redraw after it: with a base of 30
      // and no talent, the first refresh takes 30 and the label then reads 60.
      AssetManager::AddAsset(AssetType::gold, -cost);
      setRefCount(NextRefCount(refCount()));
      SetPirce(AssetType::gold, 0);
      shop->Refresh();
      AudioManager::PlayEffect("合成", false, 1);
    }
  }
  Hide();
}
