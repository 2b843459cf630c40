/*
 * Takes a pooled chest from set-up through prompt and opening to handing out its contents. init
 * resets the state for each use, and Load has to come after it, since init would clear the open
 * state again. The player's colliders arm and drop the prompt, while the update keeps the lock
 * effect and prompt text in step with nearby enemies. Opening marks the chest open at once and
 * leaves the lid and the contents to two delayed steps, which check that the chest is still in the
 * same use.
 */
#include "game/levels/chest_entity.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/anim_state_machine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

constexpr eng::Vec3 kPromptOffset{0, -0.5f, 0};
constexpr eng::Vec3 kSealPos{-0.1f, -0.245f, 0};
constexpr eng::Vec3 kRedLockPos{-0.05f, -0.12f, 0};
constexpr float kCoinShare = 0.3f;
constexpr float kCoinDrawMin = 0.6f, kCoinDrawMax = 1.4f;
constexpr int kCoinAttr = 3;
constexpr int kCoinsPerTier = 10;

// The player's character, alive or not; null outside a battle scene.
CharacterEntity* PlayerCharacter() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

// Ignores z and skips the square root, so callers compare the result with a squared range.
float SqrDistance(eng::Vec3 a, eng::Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Attaches the pooled effect `name` to `chest` at local position `at`.
eng::SceneObject* AttachEffect(const char* name, eng::SceneObject* chest, eng::Vec3 at) {
  eng::SceneObject* effect = ObjectPool::Instantiate(name, chest);
  if (effect) effect->transform.SetLocalPosition(at);
  return effect;
}

}  // namespace

void ChestEntity::init(const std::shared_ptr<TreasuresData>& treasure, int _uid, float time) {
  id = treasure ? treasure->id : 0;
  treasuresData = treasure;
  uid = _uid;
  Hide();
  timeChest = time;
  // A pooled chest may come back from an earlier use, open or opening.
  isOpen = false;
  given_ = false;
  // Raising the serial cancels delayed steps still waiting from the previous use, which compare it
  // with their own copy.
  ++useSerial_;
  SetLid(false);
  eng::SceneObject* self = sceneObject();
  // The effects are gathered before any goes back, because returning one may change the child list
  // being walked. The loop starts at 1, so the first child stays with the chest.
  std::vector<eng::SceneObject*> effects;
  for (std::size_t i = 1; i < self->children().size(); ++i)
    if (!self->children()[i]->IsDestroyed()) effects.push_back(self->children()[i].get());
  for (eng::SceneObject* o : effects) ObjectPool::Return(o);
  unLockEft = nullptr;
  // Relies on timeChest having been set above. An expired chest leaves unLockEft null, so
  // isCanOpen has no lock effect to switch.
  if (isExpired())
    AttachEffect("ChestLockEft", self, kSealPos);
  else
    unLockEft = AttachEffect("ChestLockEft_RED", self, kRedLockPos);
  OnUpdateFunc(true);
}

void ChestEntity::Load(bool _isOpen) {
  isOpen = _isOpen;
  if (!isOpen) return;
  // Marks the contents as handed out, so a chest loaded as open cannot give them a second time.
  given_ = true;
  SetLid(true);
  if (eng::SceneObject* eft = unLockEft.Get()) eft->SetActive(false);
}

bool ChestEntity::isExpired() const {
  // A time of 0 means no limit. With timeChest 300 the chest is still good at game time 300 and
  // expired just past it.
  return timeChest != 0 && LevelSaveData::body && timeChest < LevelSaveData::body->gameTime;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): declared with the game's own name
bool ChestEntity::_isCanOpen() const {
  if (isOpen) return true;
  const CharacterEntity* player = PlayerCharacter();
  // No player to guard against: nothing keeps the chest shut.
  if (!player) return true;
  const eng::Vec3 at = transform().position();
  // With the player this far off the answer is true without a walk through the entity list.
  if (SqrDistance(player->transform().position(), at) > kFarAway * kFarAway) return true;
  for (const auto& ref : BattleManager::entityList) {
    const CharacterEntity* c = ref.Get();
    // Only entities of another team hold the chest shut; empty references are skipped.
    if (!c || c->teamId == player->teamId) continue;
    if (SqrDistance(c->transform().position(), at) <= kLockRange * kLockRange) return false;
  }
  return true;
}

// More than a query: it also switches the lock effect and may change the prompt's text, so calling
// it has visible results.
bool ChestEntity::isCanOpen() {
  const bool r = _isCanOpen();
  // The effect should be active exactly while the chest is locked, so an active state equal to r
  // is the wrong one. Testing first avoids a SetActive call on every update.
  if (eng::SceneObject* eft = unLockEft.Get(); eft && eft->IsActiveSelf() == r) eft->SetActive(!r);
  // The change goes one way: if enemies come back, the opening text stays up, and Interact decides
  // by a new check.
  if (r && isShow && shownText_ != kOpenText) {
    // The enemies are gone: the prompt armed while locked now offers opening (the touch button
    // waits for the next arming).
    shownText_ = kOpenText;
    const eng::Ref<ChestEntity> self(this);
    InteractPrompt::ShowText([self] { return self.Get() && self.Get()->isShow; }, kOpenText, sceneObject(),
                             kPromptOffset);
  }
  return r;
}

void ChestEntity::Arm() {
  if (isOpen || isShow) return;
  const bool openable = isCanOpen();
  // Remembered so that isCanOpen can tell later whether the prompt still shows the locked text.
  shownText_ = openable ? kOpenText : kLockedText;
  const eng::Ref<ChestEntity> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow; }, shownText_, sceneObject(), kPromptOffset,
      GameAction::Bind<&ChestEntity::Interact>(this), openable);
}

void ChestEntity::Interact() {
  // The lock is judged at the key press, not by what the prompt said when it was armed.
  if (isCanOpen())
    Open();
  else if (UI_TipsText* tips = UI_TipsText::instance())
    tips->Show(CFG_Text::GetText(kLockedText), true, sceneObject());
}

void ChestEntity::Hide() {
  shownText_ = 0;
  InteractPrompt::Disarm(isShow);
}

void ChestEntity::Open() {
  if (!isOpen) {
    // An expired chest returns before isOpen is set, so it stays shut, keeps its prompt and shows
    // the tip again on the next try.
    if (isExpired()) {
      if (UI_TipsText* tips = UI_TipsText::instance())
        tips->Show(StringTools::Format(CFG_Text::GetText(kSealedText), {StringTools::GetTimeStr(timeChest, true)}),
                   true, sceneObject());
      return;
    }
    AudioManager::PlayEffect("宝箱开启", false, 1);
    // The steps wait for game time and belong to this use of the chest: after a scene change
    // or a reuse from the pool they do nothing.
    const eng::Ref<ChestEntity> self(this);
    const std::uint32_t use = useSerial_;
    GameManager::DelayAction(kLidDelaySec, [self, use] {
      if (ChestEntity* c = self.Get(); c && c->useSerial_ == use) c->SetLid(true);
    });
    GameManager::DelayAction(kContentsDelaySec, [self, use] {
      if (ChestEntity* c = self.Get(); c && c->useSerial_ == use) c->Get();
    });
  } else {
    SetLid(true);
  }
  // Set at once and not in the delayed steps, so a second press during the delay cannot schedule
  // the contents again. It also ends the lock checks in UpdateFunc.
  isOpen = true;
  if (upIcon) upIcon();
  Hide();
}

// With cost 100, draw 1.2 and gain 0.5 the result is 1.2 * 30 * 1.5 = 54 coins.
int ChestEntity::Coins(int cost, float r, float coinGain) {
  const float coins = r * (static_cast<float>(cost) * kCoinShare) * (1 + coinGain);
  // A broken row or attribute must not make a number the wallet cannot hold.
  if (!std::isfinite(coins) || coins <= 0) return 0;
  // The cap is applied while the value is still a float, because converting one too large for int
  // is undefined.
  return static_cast<int>(std::min(coins, 1e9f));
}

void ChestEntity::Get() {
  if (given_) return;
  // Set before anything is created, and even when there is no treasure, so contents come at most
  // once per use.
  given_ = true;
  const eng::Vec3 at = transform().position();
  if (!treasuresData) return;
  // The item comes before the price lookup, so a missing price row costs the player only the
  // coins.
  TreasuresManager::CreateItem(treasuresData, at + eng::Vec3{0, kContentsRise, 0}, true, false);
  auto price = Configs::treasuresPrice.Item(treasuresData->lv);
  if (!price) {
    eng::LogError("ChestEntity: no TreasuresPrice row " + std::to_string(treasuresData->lv) +
                  "; the chest gives no coins");
    return;
  }
  const float r = eng::Random::Range(kCoinDrawMin, kCoinDrawMax);
  AssetManager::CreateCoin(Coins(price->cost, r, PlayerData::treasuresAttr().GetAttr(kCoinAttr)), at, true,
                           kCoinsPerTier);
}

void ChestEntity::SetLid(bool open) {
  // A chest without a state machine just shows no lid movement; the contents do not depend on it.
  if (auto* machine = sceneObject()->GetInChildren<eng::AnimStateMachine>(true)) machine->SetBool("isOpen", open);
}

void ChestEntity::UpdateFunc() {
  // The result is dropped on purpose: the call is made for its effect on the lock and the prompt
  // text.
  if (!isOpen) isCanOpen();
}

void ChestEntity::OnEnabled() {
  playerColliders_ = 0;
  MonoUpdateBase::OnEnabled();
}

void ChestEntity::OnDisabled() {
  // A chest going back to the pool hears no trigger ends: nobody is inside any more.
  playerColliders_ = 0;
  Hide();
  MonoUpdateBase::OnDisabled();
}

void ChestEntity::OnDestroyed() {
  Hide();
  MonoUpdateBase::OnDestroyed();
}

bool ChestEntity::IsPlayer(const eng::Collider& c) const {
  const CharacterEntity* player = PlayerCharacter();
  // Compares scene objects, so a collider sitting on a child object of the player does not count.
  return player && c.sceneObject() == player->sceneObject();
}

void ChestEntity::OnTriggerBegin(eng::Collider& other) {
  if (!IsPlayer(other)) return;
  // The player may have several colliders, so they are counted. With two, the count runs 1, 2, 1,
  // 0: the prompt arms at the first entry and goes down at the last exit.
  if (playerColliders_++ == 0) Arm();
}

void ChestEntity::OnTriggerEnd(eng::Collider& other) {
  // The zero test skips an end whose begin was wiped by a disable; without it the count would go
  // below zero and later entries would not arm the prompt.
  if (!IsPlayer(other) || playerColliders_ == 0) return;
  if (--playerColliders_ == 0) Hide();
}

const std::vector<eng::Name>* ChestEntity::TriggerTags() const {
  // Static because the caller receives a pointer to the list, which must outlive this call.
  static const std::vector<eng::Name> tags{terrain_tags::CharEntity()};
  return &tags;
}
