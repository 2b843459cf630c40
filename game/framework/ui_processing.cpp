/*
 * Finds a target at or below a node and sets its text, sprite or activity. Lookups go through one
 * path helper whose null result is passed along, so a missing node, child or component ends in no
 * change. Most overloads only convert their arguments and forward to a node form; the sprite
 * setters all meet in one function that also writes their error line.
 */
#include "game/framework/ui_processing.hpp"

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"

namespace {

// An empty path means the node itself, which lets the forms without a path reuse the ones with a
// path. Callers must check for null.
eng::Transform* Child(eng::Transform* node, const std::string& path) {
  if (!node) return nullptr;
  return path.empty() ? node : node->Find(path);
}

std::string NameOf(eng::Transform* node) { return node ? node->sceneObject()->name : std::string("null"); }

// The node and path serve only the error line: node "Bag" with path "Icon" logs "Bag/Icon is
// null", and with an empty path "Bag is null".
void ApplySprite(eng::UiImage* image, eng::Transform* node, const std::string& path,
                 const std::shared_ptr<eng::Sprite>& sprite, bool nativeSize) {
  if (!image) {
    eng::LogError(path.empty() ? NameOf(node) + " is null" : NameOf(node) + "/" + path + " is null");
    return;
  }
  image->SetSprite(sprite);
  // The native size follows the sprite, so the new sprite has to be in place first.
  if (nativeSize) image->SetNativeSize();
}

// A failed load is logged and the null is still returned; the caller hands it to SetSprite as it
// is.
std::shared_ptr<eng::Sprite> LoadSprite(const std::string& spritePath) {
  auto sprite = eng::Assets::Load<eng::Sprite>(spritePath);
  if (!sprite) eng::LogError("UIProcessing: no sprite \"" + spritePath + "\"");
  return sprite;
}

}  // namespace

// A missing node, child or label is passed over without a log line, unlike in the object form
// below.
void UIProcessing::SetText(eng::Transform* node, const std::string& path, const std::string& text) {
  if (eng::UiLabel* label = GetText(node, path)) label->SetText(text);
}

void UIProcessing::SetText(eng::SceneObject* obj, const std::string& path, const std::string& text) {
  if (!obj) {
    eng::LogError("SetText: no object for \"" + path + "\"");
    return;
  }
  eng::Transform* child = Child(&obj->transform, path);
  if (!child) {
    eng::LogError("SetText: " + obj->name + " has no child \"" + path + "\"");
    return;
  }
  // A child that exists but has no label is passed over silently; only a missing object or child
  // is logged.
  if (auto* label = child->sceneObject()->Get<eng::UiLabel>()) label->SetText(text);
}

void UIProcessing::SetText(eng::Transform* node, const std::string& text) { SetText(node, std::string(), text); }

// Goes through the node form, so a null object is ignored without a log line.
void UIProcessing::SetText(eng::SceneObject* obj, const std::string& text) {
  if (obj) SetText(&obj->transform, std::string(), text);
}

eng::UiLabel* UIProcessing::GetText(eng::Transform* node, const std::string& path) {
  eng::Transform* child = Child(node, path);
  return child ? child->sceneObject()->Get<eng::UiLabel>() : nullptr;
}

eng::UiImage* UIProcessing::GetImage(eng::Transform* node, const std::string& path) {
  eng::Transform* child = Child(node, path);
  return child ? child->sceneObject()->Get<eng::UiImage>() : nullptr;
}

eng::UiImage* UIProcessing::GetImage(eng::SceneObject* obj, const std::string& path) {
  return obj ? GetImage(&obj->transform, path) : nullptr;
}

void UIProcessing::SetSpirit(eng::Transform* node, const std::string& path, const std::shared_ptr<eng::Sprite>& sprite,
                             bool isChangeSize) {
  ApplySprite(GetImage(node, path), node, path, sprite, isChangeSize);
}

void UIProcessing::SetSpirit(eng::Transform* node, const std::string& path, const std::string& spritePath,
                             bool isChangeSize) {
  eng::UiImage* image = GetImage(node, path);
  // The image is looked up before the sprite is loaded, so a missing target costs no load. The
  // call with a null image only writes the error line.
  if (!image) {
    ApplySprite(nullptr, node, path, nullptr, false);
    return;
  }
  ApplySprite(image, node, path, LoadSprite(spritePath), isChangeSize);
}

void UIProcessing::SetSpirit(eng::Transform* node, const std::shared_ptr<eng::Sprite>& sprite, bool isAutoSize) {
  ApplySprite(GetImage(node, std::string()), node, std::string(), sprite, isAutoSize);
}

// A null object becomes a null node, so the call ends in the log line "null is null" and not in a
// crash.
void UIProcessing::SetSpirit(eng::SceneObject* obj, const std::shared_ptr<eng::Sprite>& sprite, bool isAutoSize) {
  SetSpirit(obj ? &obj->transform : nullptr, sprite, isAutoSize);
}

void UIProcessing::SetSpirit(eng::SceneObject* obj, const std::string& path,
                             const std::shared_ptr<eng::Sprite>& sprite) {
  SetSpirit(obj ? &obj->transform : nullptr, path, sprite, false);
}

void UIProcessing::SetSpirit(eng::SceneObject* obj, const std::string& path, const std::string& spritePath) {
  SetSpirit(obj ? &obj->transform : nullptr, path, spritePath, false);
}

void UIProcessing::SetActive(eng::Transform* node, const std::string& path, bool active) {
  if (eng::Transform* child = Child(node, path)) child->sceneObject()->SetActive(active);
}

void UIProcessing::SetActive(eng::SceneObject* obj, const std::string& path, bool active) {
  if (obj) SetActive(&obj->transform, path, active);
}

void UIProcessing::SetActive(eng::SceneObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}
