/*
 * Turns an NPC's trigger contacts into an interaction prompt and runs the act for its kind when
 * the interact key fires. The player entering leads to `initKey`, which arms the prompt with
 * `Action` bound to the key, and leaving, disabling or destroying leads to `Hide`. `Action` picks
 * the act by `npcType`; the acts that open a window unbind the key but leave `isShow` set.
 * `OnFrame` reads that pair of facts to arm the prompt again once no window is open.
 */
#include "game/levels/entity_npc.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_extract_injection.hpp"
#include "game/windows/ui_talent_tree.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

constexpr eng::Vec3 kPromptOffset{0, -0.5f, 0};
constexpr int kTalkText = 11111, kTalkLines = 4, kPromptText = 10006, kMerchantText = 410001;
constexpr int kFirstBuff = 1000001, kBuffs = 4;

// The sound plays even when the pool yields no effect object.
void HealEffect(CharacterEntity& player) {
  if (eng::SceneObject* fx = ObjectPool::Instantiate("SEF_Heal_Holy"))
    fx->transform.SetPosition(player.transform().position());
  AudioManager::PlayEffect("治愈魔法", false, 1);
}

}  // namespace

void EntityNpc::OnFirstFrame() {
  // A repeated call must not reset the talk line or hide a mage that its scene has already shown.
  if (started_) return;
  started_ = true;
  talkIndex = 0;
  // The mage waits to be shown by its scene; the priest comes only once the shop's story has.
  if (npcType == NpcType::StormMage) sceneObject()->SetActive(false);
  if (npcType == NpcType::Priests && !FlagSaveData::GetFlag("FAST_SHOP")) sceneObject()->SetActive(false);
}

void EntityNpc::OnTriggerBegin(eng::Collider& other) {
  CharacterEntity* who = inside_.Enter(other);
  // The `isShow` test keeps a prompt that is already up from being armed a second time.
  if (who && who == InteractPrompt::Player() && !isShow) initKey();
}

void EntityNpc::OnTriggerEnd(eng::Collider& other) {
  CharacterEntity* who = inside_.Exit(other);
  if (who && who == InteractPrompt::Player()) Hide();
}

const std::vector<eng::Name>* EntityNpc::TriggerTags() const { return TriggerCharacters::Tags(); }

void EntityNpc::OnDisabled() {
  // Emptied before hiding, so that nobody recorded before the disabling still counts as standing
  // inside afterwards.
  inside_.Clear();
  Hide();
}

void EntityNpc::OnDestroyed() { Hide(); }

// Also called while the prompt is already up: by `OnFrame` to restore the key binding and by
// `SellSoulItem` to refresh the price colour.
void EntityNpc::initKey() {
  std::string text = CFG_Text::GetText(kPromptText);
  std::string price;
  if (npcType == NpcType::SoulItemShop) {
    text = CFG_Text::GetText(kMerchantText);
    price = std::to_string(kSoulPrice);
    // With 49 souls both the text and the price turn red; with exactly 50 they keep their normal
    // colour. The prompt is armed either way, so the sale has to test the souls again.
    if (AssetManager::GetAsset(AssetType::soul) < kSoulPrice) {
      text = StringTools::SetColor(text, "FF0000");
      price = StringTools::SetColor(price, "FF0000");
    }
  }
  // The prompt's test holds a reference instead of `this`, so it answers false once the NPC is
  // gone.
  const eng::Ref<EntityNpc> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self->isShow; }, text, sceneObject(), kPromptOffset,
      GameAction::Bind<&EntityNpc::Action>(this), price);
}

void EntityNpc::Hide() { InteractPrompt::Disarm(isShow); }

void EntityNpc::OnFrame() {
  CharacterEntity* player = InteractPrompt::Player();
  if (player && npcType != NpcType::SoulItemShop) {
    eng::Transform& t = sceneObject()->transform;
    // Dropping the old sign first makes the flip independent of the current facing: a scale of -2
    // gives 2, then -2 again if the player is to the left, else 2.
    const float x = std::fabs(t.localScale.x);
    t.SetLocalScale({player->transform().position().x < t.position().x ? -x : x, t.localScale.y, t.localScale.z});
  }
  // Re-arm once a window this opened has closed. The test reads the interact key's binding: the
  // accept key is never bound here, so testing it would re-arm, and add a prompt, every frame.
  const GameInput::KeyArray& interact = GameInput::interactKey();
  if (isShow && UIManager::windowCount == 0 && !interact.empty() && !GameInput::keyEventList.count(interact[0]))
    initKey();
}

void EntityNpc::Action() {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player) || UIManager::windowCount > 0) return;
  switch (npcType) {
    case NpcType::Shop:
      if (UI_TipsText* tips = UI_TipsText::instance())
        tips->Show(CFG_Text::GetText(kTalkText + talkIndex), false, sceneObject());
      // Uses texts 11111 to 11114 in turn; index 3 wraps to 0.
      talkIndex = (talkIndex + 1) % kTalkLines;
      break;
    case NpcType::Priests:
      HealEffect(*player);
      player->Heal(player->hpMax());
      // Injection needs at least one owned treasure. With none, no window opens and the key stays
      // bound, so the priest can be used again at once.
      if (!TreasuresManager::treasureDic().empty()) {
        // Only the binding goes; `isShow` stays true, which is how `OnFrame` knows to arm the
        // prompt again after the window closes.
        GameInput::RemoveKeyFastEvent(GameInput::interactKey());
        UIManager::AddWindow<UI_ItemExtract_Injection>("UI_ItemExtract_Injection", UILayers::WINDOW_LAYER, true);
      }
      break;
    case NpcType::StormMage:
      GameInput::RemoveKeyFastEvent(GameInput::interactKey());
      UIManager::AddWindow<UI_TalentTree>("UI_TalentTree", UILayers::WINDOW_LAYER, true);
      break;
    case NpcType::SoulItemShop: SellSoulItem(); break;
    case NpcType::SoulItemBuff: break;
  }
}

int EntityNpc::DefaultRoll(int a, int b) { return eng::Random::Range(a, b); }

void EntityNpc::SellSoulItem() {
  CharacterEntity* player = InteractPrompt::Player();
  // Too few souls ends the sale silently, before anything is paid or drawn.
  if (!player || AssetManager::GetAsset(AssetType::soul) < kSoulPrice) return;
  AssetManager::AddAsset(AssetType::soul, -kSoulPrice);
  // With the default draw of 0 to 99, 0 to 69 give a treasure (70%) and 70 to 99 give a buff
  // (30%).
  if (roll(0, 100) < 70) {
    const int b = roll(0, 100);
    // The bounds are inclusive: of 100 draws, 0 to 50 give rank 3 (51%), 51 to 70 rank 4 (20%) and
    // 71 to 99 rank 5 (29%).
    const int rank = b <= 50 ? 3 : b <= 70 ? 4 : 5;
    eng::Vec3 at = sceneObject()->transform.position();
    eng::Transform* parent = sceneObject()->transform.parent();
    if (eng::Transform* pos = parent ? parent->Find("ItemPos") : nullptr)
      at = pos->position();
    else
      eng::LogError("EntityNpc: the soul merchant \"" + sceneObject()->name +
                    "\" has no sibling \"ItemPos\"; its reward appears at the merchant");
    const auto treasure = TreasuresManager::GetRandomItem(0, rank);
    eng::Log("EntityNpc: the soul merchant gave a treasure of rank " + std::to_string(rank));
    TreasuresManager::CreateItem(treasure, at + eng::Vec3{0, 1, 0}, true, false);
  } else {
    // The upper bound is exclusive, so the ids run from 1000001 to 1000004.
    const int id = kFirstBuff + roll(0, kBuffs);
    eng::Log("EntityNpc: the soul merchant gave buff " + std::to_string(id));
    player->AddBuff(id, true, nullptr);
    if (const auto row = Configs::buffs.Item(id)) player->ShowText(CFG_Text::GetText(row->nameID), "FFE328", 25);
    HealEffect(*player);
  }
  // The price colour follows the souls left.
  initKey();
}
