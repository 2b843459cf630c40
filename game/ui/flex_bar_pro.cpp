/*
 * Runs one accordion section, where the pressed look means open and the normal look means closed.
 * A click goes through OnToggle to SetState, which switches the look, shows or hides the content,
 * lets the list close another section and then calls Move. Move takes its start from the previous
 * section's endPosY, writes its own and passes the call on to the next, so a change in one section
 * shifts those below it.
 */
#include "game/ui/flex_bar_pro.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/flex_bar_pro_list.hpp"

namespace {
constexpr eng::Color kWhite = eng::Color::White();

// With anchor and pivot at the top centre, a rect's position is its top edge and its height
// extends downward, which the subtraction in Move relies on.
void TopCentre(eng::UiRect* rect) {
  if (!rect) return;
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetPivot({0.5f, 1});
}
}  // namespace

// ButtonPro::init does its work once, but the rest runs again on each call; UpdateDataList relies
// on that to show or hide the content after changing isOn.
void FlexBarPro::init(bool isApply) {
  (void)isApply;
  ButtonPro::init(false);
  if (!missingLogged_ && (!arrowImage.IsAlive() || !dataList.IsAlive())) {
    eng::LogError("FlexBarPro " + sceneObject()->name + ": arrowImage or dataList not set");
    missingLogged_ = true;
  }
  if (!arrowNormal)
    if (eng::UiImage* arrow = arrowImage.Get()) arrowNormal = arrow->sprite();
  auto* own = sceneObject()->Get<eng::UiRect>();
  TopCentre(own);
  if (eng::SceneObject* content = dataList.Get()) TopCentre(content->Get<eng::UiRect>());
  // Move writes the section's x, so reading it again later would add spacing.x a second time.
  if (!baseTaken_) {
    baseX_ = sceneObject()->transform.localPosition.x;
    baseTaken_ = true;
  }
  // Stops the base class's press and release hooks from calling SetState, which here would open
  // and close the section; the click does that instead.
  isLookState = true;
  onClick = [this] { OnToggle(); };
  if (eng::SceneObject* content = dataList.Get()) content->SetActive(isOn);
}

void FlexBarPro::OnToggle() {
  isOn = !isOn;
  SetState(isOn ? ButtonState::Press : ButtonState::Normal);
  if (valueChange) valueChange(isOn);
}

void FlexBarPro::initState() { SetState(isOn ? ButtonState::Press : ButtonState::Normal); }

void FlexBarPro::SetState(ButtonState state) {
  eng::UiImage* image = mainImage.Get();
  eng::UiLabel* label = mainText.Get();
  eng::UiImage* arrow = arrowImage.Get();
  switch (state) {
    case ButtonState::Disabled:
      if (image) image->SetSprite(disabled);
      break;
    case ButtonState::Press:
      if (image) image->SetSprite(press);
      if (arrow) arrow->SetSprite(arrowPress);
      if (label && textPressColor != kWhite) label->SetColor(textPressColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconPressColor);
      break;
    case ButtonState::Normal:
      if (image) image->SetSprite(normal);
      if (arrow) arrow->SetSprite(arrowNormal);
      if (label && textPressColor != kWhite) label->SetColor(textNormalColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconNormalColor);
      break;
  }
  // Disabled counts as closed too. isOn must be set before ChangeShow and Move, which both read
  // it.
  isOn = state == ButtonState::Press;
  if (eng::SceneObject* content = dataList.Get()) content->SetActive(isOn);
  if (isAutoIconSize && arrow) arrow->SetNativeSize();
  // Closing another section lays out part of the list while this one's endPosY may still be old,
  // so the own Move comes last and corrects the sections after it.
  if (FlexBarProList* list = flexBarProList.Get()) list->ChangeShow(*this);
  Move();
}

void FlexBarPro::Move() {
  // A previous section's Move can arrive before init, so whichever runs first records the x.
  if (!baseTaken_) {
    baseX_ = sceneObject()->transform.localPosition.x;
    baseTaken_ = true;
  }
  const FlexBarProList* list = flexBarProList.Get();
  const eng::Vec2 spacing = list ? list->spacing : eng::Vec2{};
  float y = 0;
  if (const FlexBarPro* before = last.Get()) y = before->endPosY;
  eng::Transform& own = sceneObject()->transform;
  own.SetLocalPosition({baseX_ + spacing.x, y, own.localPosition.z});
  float h = 0;
  const eng::SceneObject* content = dataList.Get();
  if (isOn && content) {
    y += content->transform.localPosition.y;
    if (const auto* rect = content->Get<eng::UiRect>()) h = rect->height();
  } else if (const auto* own = sceneObject()->Get<eng::UiRect>()) {
    h = own->height();
  }
  // Starting at -100 with spacing.y 10, a closed section 40 high ends at -150; an open one with
  // content at local y -40 and height 200 ends at -350.
  endPosY = y - h - spacing.y;
  if (FlexBarPro* after = next.Get()) after->Move();
}
