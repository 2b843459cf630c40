/*
 * Serves two roles with one component. As a scene marker it waits half a second and then has
 * TreasuresManager place a chest or an item, giving up if its scene is gone or a restore has
 * cancelled it. As a pickup it becomes active through init, then falls each frame until a ray
 * probe finds ground, and shows shared tips or the paper prompt while the player is in reach.
 * Those displays ask isShow through a handle, so they close once the player leaves or the pickup
 * is destroyed.
 */
#include "game/levels/treasures_entity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_story_text.hpp"
#include "game/windows/ui_tip_btns.hpp"

namespace {

constexpr float kHitchSec = 0.1f;
constexpr float kFallSpeed = 70;
constexpr float kReach = 1.25f;
constexpr float kRestDistance = 0.1f;
constexpr float kShortestProbe = 0.65f;
constexpr float kEaseRate = 10;
constexpr float kSpawnDelaySec = 0.5f;
constexpr int kPaperText = 51;
constexpr int kMaxRank = 5;
const eng::Vec3 kTipsOffset{0, 0.625f, 0};
const eng::Vec3 kPromptOffset{0, -0.5f, 0};

// Adding and removing both build the listener here, so they name the same object and method.
AssetListener PriceListener(TreasuresEntity* self) { return AssetListener::Bind<&TreasuresEntity::SetPirce>(self); }

// The first root of `scene` other than `except`: alive exactly while that scene stays loaded,
// and found while the scene's objects are still coming alive (when lookups by name find nothing).
eng::Ref<eng::SceneObject> SceneToken(eng::Scene* scene, const eng::SceneObject* except = nullptr) {
  if (scene)
    for (const auto& root : scene->roots())
      if (root.get() != except && !root->IsDestroyed()) return eng::Ref<eng::SceneObject>(root.get());
  return {};
}

// A failed load is logged and returned as null, so callers assign an empty sprite instead of
// stopping.
std::shared_ptr<eng::Sprite> Sprite(const std::string& path) {
  auto sprite = eng::Assets::Load<eng::Sprite>(path);
  if (!sprite) eng::LogError("TreasuresEntity: no sprite \"" + path + "\"");
  return sprite;
}

void HidePaperPrompt() {
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  if (UI_GameInput* touch = UI_GameInput::instance()) touch->HideBtn("Interactive");
}

}  // namespace

void TreasuresEntity::OnCreate() {
  OnUpdateFunc(true);
  if (timeChest != 0) StartChestSpawn();
  // Has to stay the last step: StartItemSpawn destroys this object before it returns.
  if (id != 0) StartItemSpawn();
}

void TreasuresEntity::OnEnabled() {
  MonoUpdateBase::OnEnabled();
  AssetManager::AddEvent(PriceListener(this));
}

void TreasuresEntity::OnDisabled() {
  MonoUpdateBase::OnDisabled();
  AssetManager::RemoveEvent(PriceListener(this));
}

void TreasuresEntity::OnDestroyed() {
  MonoUpdateBase::OnDestroyed();
  AssetManager::RemoveEvent(PriceListener(this));
}

void TreasuresEntity::StartChestSpawn() {
  // Tied to the marker: gone with it when the scene changes or a restore clears the markers.
  eng::Ref<TreasuresEntity> self(this);
  GameManager::DelayAction(
      kSpawnDelaySec,
      [self] {
        TreasuresEntity* marker = self.Get();
        if (!marker) return;
        const LevelSaveData* level = LevelSaveData::body.get();
        const eng::Vec3 at = marker->transform().position();
        if (level && level->isEndless) {
          const int layer = RunTimeSaveData::body ? RunTimeSaveData::body->layerCount : 0;
          // The integer division makes layers 5 to 9 give 0 and layers 10 to 14 give 1; below
          // layer 5 the result is -1.
          TreasuresManager::CreateChest(TreasuresManager::GetRandomItem(layer / 5 - 1, -1), at, 0);
        } else {
          const int stage = level ? level->stage() : 0;
          // At stage 2 a pLv of 1 asks for rank 3, while a pLv of 0 passes -1 whatever the stage.
          const int rank = marker->pLv != 0 ? stage + marker->pLv : -1;
          TreasuresManager::CreateChest(TreasuresManager::GetRandomItem(stage, rank), at, marker->timeChest);
        }
        marker->sceneObject()->SetActive(false);
      },
      1, this);
}

void TreasuresEntity::StartItemSpawn() {
  eng::SceneObject* self = sceneObject();
  // The marker itself is left out because it is destroyed below; as a token it would make the
  // scene look unloaded and the item would never be placed.
  const eng::Ref<eng::SceneObject> scene = SceneToken(self->scene(), self);
  if (id != TreasuresData::bookID && !Configs::treasures.Item(id)) {
    eng::LogError("TreasuresEntity: the marker \"" + self->name + "\" of treasure " + std::to_string(id) +
                  " names no Treasures row; nothing is placed");
  } else if (scene.IsAlive() && !(scene == restoredScene_)) {
    // The spawn holds its scene: in another one, or once a restore has cancelled it, it is inert.
    const int treasureId = id;
    const eng::Vec3 at = transform().position();
    const int epoch = spawnEpoch_;
    // The action captures plain copies and no pointer to the marker, which is gone long before the
    // delay ends.
    GameManager::DelayAction(kSpawnDelaySec, [treasureId, at, epoch, scene] {
      // A spawn queued at epoch 3 finds 4 after a restore and places nothing, even though its
      // scene is still loaded.
      if (!scene.IsAlive() || epoch != spawnEpoch_) return;
      TreasuresManager::CreateItem(TreasuresData::Create(treasureId, 0), at, true, false);
    });
  }
  eng::DestroyNow(self);
}

void TreasuresEntity::CancelPendingSpawns() {
  ++spawnEpoch_;
  // The epoch stops spawns already queued. Remembering the scene also stops item markers that come
  // alive in it after the restore, which would otherwise queue new ones.
  restoredScene_ = SceneToken(&eng::Scene::Active());
}

void TreasuresEntity::init(const std::shared_ptr<TreasuresData>& _treasuresData, int _uid, bool _isGoods) {
  isGoods = _isGoods;
  eng::Transform* iconNode = transform().Find("Icon");
  icon = iconNode ? iconNode->sceneObject() : nullptr;
  treasuresData = _treasuresData;
  uid = _uid;
  isSelfShow = false;
  if (!treasuresData) {
    eng::LogError("TreasuresEntity: pickup " + std::to_string(uid) + " was given no treasure; it lies inert");
    // With isInit false UpdateFunc returns at once, so treasuresData is not read through a null
    // pointer there.
    isInit = false;
    return;
  }
  SetSprites();
  isInit = true;
  // Writes the first price text, as the listener runs only on wallet changes. The arguments are
  // unused, and the call does nothing for a pickup that is not for sale.
  SetPirce(AssetType::gold, 0);
  UIProcessing::SetActive(sceneObject(), "Price", isGoods);
}

void TreasuresEntity::SetSprites() {
  const bool book = isBook();
  auto row = treasuresData->data();
  std::shared_ptr<eng::Sprite> item;
  if (book)
    item = Sprite("Image/Icon/Items/material_045");
  else if (row)
    item = Sprite("Image/Icon/Items/" + row->icon);
  else
    eng::LogError("TreasuresEntity: pickup " + std::to_string(uid) + " holds treasure " +
                  std::to_string(treasuresData->id) + ", which has no Treasures row");
  if (eng::SceneObject* i = icon.Get())
    for (eng::SpriteView* view : i->GetAllInChildren<eng::SpriteView>(true)) view->sprite = item;
  else
    eng::LogError("TreasuresEntity: \"" + sceneObject()->name + "\" has no child \"Icon\"");
  if (eng::SpriteView* frame = sceneObject()->Get<eng::SpriteView>()) {
    // The rank picture is limited to 0 to 5, so a lv of 7 shows Rank5.
    frame->sprite = Sprite("Image/Icon/Rank/Rank" + std::to_string(std::clamp(treasuresData->lv, 0, kMaxRank)));
    // The story paper shows no rank.
    frame->SetEnabled(!book);
  }
}

bool TreasuresEntity::isBook() const { return treasuresData && treasuresData->id == TreasuresData::bookID; }

bool TreasuresEntity::isShow() const {
  const eng::SceneObject* o = sceneObject();
  if (!o || !o->IsActiveInTree()) return false;
  const CharacterEntity* player = InteractPrompt::Player();
  return player && eng::Vec3::Distance(player->transform().position(), transform().position()) <= kReach;
}

void TreasuresEntity::SetPirce(AssetType, int) {
  if (!isGoods || !treasuresData) return;
  const int price = treasuresData->price();
  const std::string text = AssetManager::GetPrice(price);
  // Rebuilt at every wallet change: the red text is written over a kept one.
  if (AssetManager::GetAsset(AssetType::gold) < price) {
    StringTools::SetColorInto(priceText_, text, "FF0000");
    UIProcessing::SetText(sceneObject(), "Price", priceText_);
  } else {
    UIProcessing::SetText(sceneObject(), "Price", text);
  }
}

// Probes the way to dPos with two rays, one from the position and one selfSize.y higher. If
// something blocks, dPos is replaced by the nearest stopping point, isWall is set and the result
// is false; otherwise the result is true and isWall is untouched.
bool TreasuresEntity::isCanMove(eng::Vec2& dPos, bool& isWall) {
  const eng::Vec2 from = transform().position().xy();
  // Standing still (time scale 0) has nothing to test.
  if (dPos == from) return true;
  float bestDistance = std::numeric_limits<float>::max();
  eng::Vec2 best;
  bool found = false;
  for (int k = 0; k < 2; ++k) {
    const eng::Vec2 offset{0, selfSize.y * static_cast<float>(k)};
    // The upper probe aims where the lower one left the target.
    const eng::Vec2 way = dPos - from;
    // Short steps still look at least 0.65 of the width ahead. At 0.002 s a fall asks for 0.14
    // units, but a width of 1 probes 0.65, so the returned point may lie beyond the step asked
    // for.
    const float length = std::max(way.Length(), kShortestProbe * selfSize.x);
    eng::Physics::CastRayAll(from + offset, way.Normalized(), length, eng::kAllLayers, hits_);
    for (const eng::RayHit& hit : hits_) {
      // A one-way platform stops what lands on it; the upper probe passing through one (a
      // treasure falling from under it) would leave the treasure hanging under the platform.
      const terrain_tags::Words words = terrain_tags::WordsOf(hit.tag);
      if (!words.ground && !words.wall && !(words.platform && k == 0)) continue;
      // Taking the offset off turns a hit of the upper ray into a position for the treasure
      // itself, so distances from both rays can be compared.
      dPos = hit.point - offset;
      const float d = (dPos - from).Length();
      if (d < bestDistance) {
        bestDistance = d;
        best = dPos;
        found = true;
      }
    }
  }
  if (!found) return true;
  dPos = best;
  isWall = true;
  return false;
}

bool TreasuresEntity::Move(float dir, float spd) {
  // Direction 0 becomes 180 degrees, with sine 0 and cosine -1, which is straight down; 90 becomes
  // 270, which is left.
  const float a = MyMathf::Deg180To360(dir + 180) * eng::kDeg2Rad;
  const eng::Vec2 from = transform().position().xy();
  eng::Vec2 target = from + eng::Vec2{std::sin(a), std::cos(a)} * (eng::Clock::frameDelta * spd);
  bool isWall = false;
  const bool free = isCanMove(target, isWall);
  // A blocked treasure closer than 0.1 to its stopping point counts as at rest. Without this the
  // easing would keep creeping toward the point.
  if (!free && (target - from).Length() < kRestDistance) return false;
  Move(eng::Vec3{target.x, target.y, 0});
  return true;
}

void TreasuresEntity::Move(eng::Vec3 target) {
  eng::Transform& t = transform();
  const eng::Vec3 at = t.position();
  // This covers only a part of the way: at 60 frames a second a fall target 1.17 units off is
  // approached by a sixth, about 0.19 units. The cap at 1 prevents overshooting the target.
  t.SetPosition(eng::Vec3::Lerp(at, target, std::min(eng::Clock::frameDelta * kEaseRate, 1.0f)));
}

void TreasuresEntity::UpdateFunc() {
  // Skips long frames, since at 0.1 s the fall target would already be 7 units away and the easing
  // would cover the whole distance in one jump.
  if (!isInit || eng::Clock::frameDelta >= kHitchSec) return;
  Move(0, kFallSpeed);
  const bool near = isShow();
  // The tips are shared by all pickups. A distant one that has not been near the player must stop
  // here, or it would hide the tips of the one in reach.
  if (!near && !isSelfShow) return;
  UI_ItemTips* tips = UI_ItemTips::instance();
  if (near) {
    if (isBook()) {
      ShowPaperPrompt();
    } else if (tips && !tips->isActive() && UIManager::windowCount <= 0) {
      eng::Ref<TreasuresEntity> self(this);
      tips->Show(treasuresData, uid, isGoods, sceneObject(), kTipsOffset, [self](UIHelper::ShowData& data) {
        const TreasuresEntity* t = self.Get();
        data.isShow = t && t->isShow();
      });
    }
    isSelfShow = true;
  }
  if (tips && tips->isActive() && !near) tips->Hide();
  // Once the tips are down there is nothing left to hide, so a distant treasure returns early
  // again on later frames.
  if (!tips || !tips->isActive()) isSelfShow = false;
}

void TreasuresEntity::ShowPaperPrompt() {
  UI_TipBtns* prompt = UI_TipBtns::instance();
  // UpdateFunc calls this on each frame in reach, so a prompt already up ends the call before the
  // key is bound a second time.
  if (!prompt || prompt->isShow()) return;
  eng::Ref<TreasuresEntity> self(this);
  prompt->Show(
      CFG_Text::GetText(kPaperText), sceneObject(), kPromptOffset, GameInput::interactKey(),
      [self](UIHelper::ShowData& data) {
        const TreasuresEntity* t = self.Get();
        data.isShow = t && t->isShow();
        // When the condition fails, the key action and the touch button go with the prompt, so
        // ReadPaper cannot be started from afar.
        if (!data.isShow) HidePaperPrompt();
      },
      "");
  GameInput::AddKeyFastEvent(GameInput::interactKey(), GameAction::Bind<&TreasuresEntity::ReadPaper>(this));
  // The prompt's key has its touch button too, so the paper can be read on a phone.
  if (UI_GameInput* touch = UI_GameInput::instance()) touch->ShowBtn("Interactive");
}

void TreasuresEntity::ReadPaper() {
  if (UIManager::windowCount > 0) return;
  if (!UI_StoryText::Open(this)) return;  // no page to show: the paper stays
  AudioManager::PlayEffect("拾取纸张", false, 1);
  // Done before Destroy, so the interact key no longer carries an action bound to this object.
  HidePaperPrompt();
  Destroy();
}

void TreasuresEntity::Destroy() {
  if (UI_ItemTips* tips = UI_ItemTips::instance()) tips->Hide();
  // The object ends inside this call, so neither this method nor its callers may touch a member
  // afterwards.
  eng::DestroyNow(sceneObject());
}
