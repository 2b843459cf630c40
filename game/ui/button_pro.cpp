/*
 * Keeps a button's image and text in step with its state. init scans the children and records the
 * current sprite and colours as the normal look; SetState swaps in another look or puts the
 * recorded one back. Pointer events reach SetState through the hooks that init wires, so init has
 * to come first, and OnEnabled, OnDisabled and SetState(int) run it themselves if needed. Text and
 * image lookups by name use the lists from that scan, so a child added later is found after
 * init(true).
 */
#include "game/ui/button_pro.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "game/ui/ui_anime_clip.hpp"

namespace {

constexpr eng::Color kWhite = eng::Color::White();

template <class T>
T* FirstNamed(const std::vector<eng::Ref<T>>& list, const std::string& name) {
  for (const auto& ref : list)
    if (T* t = ref.Get(); t && t->sceneObject()->name == name) return t;
  return nullptr;
}

}  // namespace

// A repeated run with isApply records whatever is on display as the normal look, so it belongs at
// a moment when the button is not shown pressed. A live mainImage is kept, while mainText moves to
// the first label child if there is one.
void ButtonPro::init(bool isApply) {
  if (isInit && !isApply) return;
  if (eng::SceneObject* marker = selectIMG.Get()) marker->SetActive(false);

  std::vector<eng::Ref<eng::UiLabel>> labels;
  std::vector<eng::Ref<eng::UiImage>> images;
  for (const auto& child : sceneObject()->children()) {
    if (child->IsDestroyed()) continue;
    // A child holding both a label and an image counts as a label.
    if (auto* label = child->Get<eng::UiLabel>())
      labels.emplace_back(label);
    else if (auto* image = child->Get<eng::UiImage>())
      images.emplace_back(image);
  }
  if (!labels.empty()) mainText = labels.front();
  if (!mainImage.IsAlive()) {
    mainImage = sceneObject()->Get<eng::UiImage>();
    if (!mainImage.IsAlive() && !images.empty()) mainImage = images.front();
  }
  allText = std::move(labels);
  allImage = std::move(images);

  if (!onName.empty()) {
    clip = UIAnimeClip::Load(onName);
    // The handler reads anime_ and clip when the click comes, so it can be set before anime_ is
    // made below.
    if (clip)
      onClickAnime = [this] {
        if (!anime_ || !clip) return;
        anime_->SetAnime(*clip);
        anime_->init(nullptr);
      };
  }
  onUpName.clear();
  onDownName.clear();
  if (clip && !anime_) anime_ = std::make_shared<UIAnimeArray>(sceneObject(), 1.0f);

  if (eng::UiImage* image = mainImage.Get()) {
    iconNormalColor = image->color();
    normal = image->sprite();
  }
  if (eng::UiLabel* label = mainText.Get()) textNormalColor = label->color();
  if (press && press->name == "Placeholder") press = nullptr;

  // With no press sprite and white press colours there is nothing to switch, so no hooks are set.
  // The default grey iconPressColor is enough to wire a button that has an image.
  if (textPressColor != kWhite || press || (mainImage.IsAlive() && iconPressColor != kWhite)) {
    // isLookState is read when the pointer event happens, so owners may switch it at any time.
    onDownAnime = [this] {
      if (!isLookState) SetState(ButtonState::Press);
    };
    onUpAnime = [this] {
      if (!isLookState) SetState(ButtonState::Normal);
    };
  }
  isInit = true;
}

// Normal undoes what Press may have changed, under the same conditions, so the two cases have to
// be altered together.
void ButtonPro::SetState(ButtonState state) {
  eng::UiImage* image = mainImage.Get();
  eng::UiLabel* label = mainText.Get();
  switch (state) {
    case ButtonState::Disabled:
      if (image) image->SetSprite(disabled);
      break;
    case ButtonState::Press:
      if (press && image) image->SetSprite(press);
      if (label && textPressColor != kWhite) label->SetColor(textPressColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconPressColor);
      break;
    case ButtonState::Normal:
      if (press && image) image->SetSprite(normal);
      if (label && textPressColor != kWhite) label->SetColor(textNormalColor);
      if (image && iconPressColor != kWhite) image->SetColor(iconNormalColor);
      break;
  }
  if (isAutoIconSize && image) image->SetNativeSize();
}

void ButtonPro::SetState(int state) {
  // The normal sprite and colours must be recorded before a look can be put back.
  if (!isInit) init(false);
  // Any int is a valid value of the enum's fixed type; one that names no state changes no look.
  SetState(static_cast<ButtonState>(state));
}

void ButtonPro::SetSelect(bool show) {
  if (eng::SceneObject* select = GetChild("Select")) select->SetActive(show);
}

void ButtonPro::OnAction() { _onClick(); }

void ButtonPro::SetText(const std::string& text, const std::string& labelName) {
  eng::UiLabel* label = labelName.empty() ? mainText.Get() : FirstNamed(allText, labelName);
  if (!label) return;
  label->SetText(text);
  label->sceneObject()->SetActive(!text.empty());
}

void ButtonPro::SetImage(const std::shared_ptr<eng::Sprite>& sprite, const std::string& imageName, bool isAuto) {
  eng::UiImage* image = GetImage(imageName);
  if (!image) {
    eng::LogError("ButtonPro " + sceneObject()->name + ": no image \"" + imageName + "\"");
    return;
  }
  // With isAuto and no sprite the image is hidden but keeps its old sprite.
  if (sprite) image->SetSprite(sprite);
  if (isAuto) image->sceneObject()->SetActive(sprite != nullptr);
}

eng::UiImage* ButtonPro::GetImage(const std::string& imageName) const {
  return imageName.empty() ? mainImage.Get() : FirstNamed(allImage, imageName);
}

void ButtonPro::SetImageState(bool show, const std::string& imageName) {
  eng::UiImage* image = GetImage(imageName);
  if (!image) return;
  eng::Color c = image->color();
  c.a = show ? 1.0f : 0.0f;
  image->SetColor(c);
}

void ButtonPro::SetActivate(bool on, const std::string& childName) {
  if (childName.empty()) {
    sceneObject()->SetActive(on);
    return;
  }
  // The matches are gathered before the first is switched, so a handler that SetActive sets off
  // does not run in the middle of the walk over the children.
  std::vector<eng::SceneObject*> named;
  for (const auto& child : sceneObject()->children())
    if (!child->IsDestroyed() && child->name == childName) named.push_back(child.get());
  for (eng::SceneObject* child : named) child->SetActive(on);
}

eng::SceneObject* ButtonPro::GetChild(const std::string& childName) const {
  for (const auto& child : sceneObject()->children())
    if (!child->IsDestroyed() && child->name == childName) return child.get();
  return nullptr;
}

void ButtonPro::OnCreate() { init(false); }

void ButtonPro::OnEnabled() {
  if (!isInit) init(false);
  // The call is virtual: for a FlexBarPro, being enabled also closes its section.
  SetState(ButtonState::Normal);
}

void ButtonPro::OnDisabled() {
  // init hides the marker too, but returns early once it has run.
  if (eng::SceneObject* marker = selectIMG.Get()) marker->SetActive(false);
  if (!isInit) init(false);
  SetState(ButtonState::Normal);
}
