/*
 * Animates a wallet counter from change events and a per-frame step. UpView takes a change in: a
 * spend starts a falling text of its own, while a gain joins the pending burst. OnFrame then moves
 * the burst into the "+" label and runs the main amount from lastGold towards the wallet's current
 * value. Changes are heard only while the component is enabled.
 */
#include "game/windows/ui_gold_asset.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_anime_manager.hpp"

namespace {

AssetListener Listener(UI_GoldAsset* self) { return AssetListener::Bind<&UI_GoldAsset::UpView>(self); }

void SetLabel(const eng::Ref<eng::UiLabel>& label, const std::string& s) {
  if (eng::UiLabel* l = label.Get()) l->SetText(s);
}

}  // namespace

// At 0.05 s a frame a burst of 1200 counts 60 and one of 100 counts the floor of 10; with 4
// pending the step is 4, so lastPlusGold lands on exactly 0.
int UI_GoldAsset::GainStep(float dt, int total, int pending) {
  const int step = std::max(10, static_cast<int>(dt * static_cast<float>(total)));
  return std::min(step, pending);
}

void UI_GoldAsset::OnCreate() {
  std::erase_if(objList, [](const eng::Ref<UI_GoldAsset>& r) { return !r.Get(); });
  objList.emplace_back(this);
  isRun = true;
  // The gain's fade plays in the middle of a fight: read before one starts.
  UIAnimeManager::Preload("UI_Fade_Out");
}

void UI_GoldAsset::OnEnabled() {
  AssetManager::AddEvent(Listener(this));
  isRun = true;
  // Starting from the present amount makes changes that came while disabled appear at once,
  // without a run.
  lastGold = AssetManager::GetAsset(assetType);
  pct = 0;
}

void UI_GoldAsset::OnDisabled() { AssetManager::RemoveEvent(Listener(this)); }

void UI_GoldAsset::OnDestroyed() { AssetManager::RemoveEvent(Listener(this)); }

void UI_GoldAsset::UpView(AssetType type, int num) {
  if (type != assetType) return;
  if (num < 0) {
    if (eng::SceneObject* down = ObjectPool::Get("GoldDownText", sceneObject())) {
      if (auto* label = down->GetInChildren<eng::UiLabel>(true)) label->SetText(AssetManager::GetPrice(num));
      const eng::Ref<eng::SceneObject> ref(down);
      UIAnimeManager::Play("GoldDownAnime", down, [ref] {
        if (eng::SceneObject* o = ref.Get()) ObjectPool::Return(o);
      });
    }
  } else if (num > 0) {
    // lastPlusGold is still to be counted and showPlusGold is already shown; UpView and OnFrame
    // keep totalPlusGold, which sets the speed, equal to their sum. A gain of 25 usually shows as
    // +10, +20, +25.
    totalPlusGold += num;
    lastPlusGold += num;
    if (eng::UiLabel* plus = plusText.Get()) {
      UIAnimeManager::Stop(plus->sceneObject());
      if (auto* group = plus->sceneObject()->Get<eng::UiGroupAlpha>()) group->alpha = 1;
    }
  }
  isRun = true;
}

void UI_GoldAsset::OnFrame() {
  const float dt = eng::Clock::frameDelta;
  if (lastPlusGold >= 1) {
    const int step = GainStep(dt, totalPlusGold, lastPlusGold);
    lastPlusGold -= step;
    showPlusGold += step;
    plusLabel_ = "+";
    plusLabel_ += AssetManager::GetPrice(showPlusGold);
    SetLabel(plusText, plusLabel_);
    if (lastPlusGold == 0) {
      const eng::Ref<UI_GoldAsset> self(this);
      // The object's name is part of the keys, so counters with different names do not replace
      // each other's queued actions. The strings are rebuilt only when the name changes.
      if (fadeKey_.empty() || keyedName_ != sceneObject()->name) {
        keyedName_ = sceneObject()->name;
        fadeKey_ = "GoldCountDownA" + keyedName_;
        resetKey_ = "GoldCountDownB" + keyedName_;
      }
      GameManager::DelayByKeyAction(
          fadeKey_, 1,
          [self] {
            if (UI_GoldAsset* g = self.Get())
              if (eng::UiLabel* plus = g->plusText.Get()) UIAnimeManager::Play("UI_Fade_Out", plus->sceneObject());
          },
          1, false, this);
      GameManager::DelayByKeyAction(
          resetKey_, 2,
          [self] {
            if (UI_GoldAsset* g = self.Get()) g->totalPlusGold = g->lastPlusGold = g->showPlusGold = 0;
          },
          1, false, this);
    }
  }
  if (!isRun) return;
  const int c = AssetManager::GetAsset(assetType);
  if (c == lastGold) {
    SetLabel(text, AssetManager::GetPrice(c));
    return;
  }
  pct += 2 * dt;
  const float last = static_cast<float>(lastGold);
  // From 100 to 200, pct is 0.5 after 0.25 s and the label reads 150; min keeps a long frame from
  // running past the target.
  const int v = static_cast<int>(last + (static_cast<float>(c) - last) * std::min(pct, 1.0f));
  SetLabel(text, AssetManager::GetPrice(v));
  if (pct >= 1) {
    lastGold = v;
    pct = 0;
    isRun = false;
  }
}
