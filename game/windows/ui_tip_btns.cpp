/*
 * Keeps one prompt over a world object by handing its placement to UIHelper::FollowSceneTarget,
 * whose end callback hides it again. Show sets the text before FitPlate measures the label, then
 * activates the root and replaces its binding. Whether the prompt shows is stored only as the
 * root's active state, which Hide clears and isShow reads.
 */
#include "game/windows/ui_tip_btns.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/ui_processing.hpp"

void UI_TipBtns::Show(const std::string& str, eng::SceneObject* targetObj, eng::Vec3 at,
                      const std::vector<eng::KeyCode>&, std::function<void(UIHelper::ShowData&)> isAction,
                      const std::string& price) {
  eng::SceneObject* r = root.Get();
  if (!r) return;
  UIProcessing::SetText(r, "Text", str);
  FitPlate(*r);
  // Shown before binding, so a binding that ends at once leaves the prompt hidden.
  sceneObject()->SetActive(true);
  r->SetActive(true);
  UIProcessing::SetActive(r, "Price", !price.empty());
  if (!price.empty()) UIProcessing::SetText(r, "Price", "(" + price);
  UIHelper::FollowSceneTarget::Remove(r);
  const eng::Ref<UI_TipBtns> self(this);
  UIHelper::FollowSceneTarget::Follow(targetObj, r, at, std::move(isAction), [self] {
    if (UI_TipBtns* t = self.Get()) t->Hide();
  });
}

void UI_TipBtns::FitPlate(eng::SceneObject& r) {
  auto* plate = r.Get<eng::UiRect>();
  eng::Transform* text = r.transform.Find("Text");
  auto* label = text ? text->sceneObject()->Get<eng::UiLabel>() : nullptr;
  auto* textRect = text ? text->sceneObject()->Get<eng::UiRect>() : nullptr;
  if (!plate || !label || !textRect) return;
  // Taken once, before the first widening, so a plate stretched for a long text never becomes the
  // new minimum.
  if (plateWidth_ <= 0) plateWidth_ = plate->width();
  // The label spans the plate less its margins; a text longer than that widens the plate.
  const float margins = -textRect->sizeDelta().x + kTextPadding;
  // With a template plate of 200 and a sizeDelta of -20, margins are 44: a 180 wide text gives
  // 224, while a 100 wide text stays at 200.
  plate->SetWidth(std::max(plateWidth_, label->preferredWidth() + margins));
}

void UI_TipBtns::Hide() {
  if (eng::SceneObject* r = root.Get()) r->SetActive(false);
}

bool UI_TipBtns::isShow() const {
  const eng::SceneObject* r = root.Get();
  return r && r->IsActiveInTree();
}

bool UI_TipBtns::init() { return ObjectPool::Instantiate("UI_TipBtns") != nullptr; }

void UI_TipBtns::OnCreate() { Hide(); }
