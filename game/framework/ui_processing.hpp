#pragma once
#include <memory>
#include <string>

namespace eng {
class SceneObject;
class Transform;
class UiImage;
class UiLabel;
struct Sprite;
}  // namespace eng

/// Static setters of texts, sprites and activity on an object ("object" forms) or its
/// transform ("node" forms), or on a child found by a "/" path relative to it. The engine has
/// one label type for plain and rich text, so the text setters use whichever label is there.
/// Missing targets never fail: a missing child or label sets nothing (the text forms on an
/// object log "SetText" and why; the sprite forms log the object's name, "/", the path and
/// " is null"). Main thread only.
class UIProcessing {
 public:
  static void SetText(eng::Transform* node, const std::string& path, const std::string& text);
  static void SetText(eng::SceneObject* obj, const std::string& path, const std::string& text);
  /// The node's or object's own label.
  static void SetText(eng::Transform* node, const std::string& text);
  static void SetText(eng::SceneObject* obj, const std::string& text);
  /// The label of the node (path "") or of the child at path; null when there is none.
  static eng::UiLabel* GetText(eng::Transform* node, const std::string& path);
  /// The image of the node (path "") or of the child at path; null when there is none.
  static eng::UiImage* GetImage(eng::Transform* node, const std::string& path);
  static eng::UiImage* GetImage(eng::SceneObject* obj, const std::string& path);

  /// Sets the sprite of the child's image; `isChangeSize` resizes it to the sprite's native size.
  static void SetSpirit(eng::Transform* node, const std::string& path, const std::shared_ptr<eng::Sprite>& sprite,
                        bool isChangeSize);
  /// The same with a sprite loaded by resource path.
  static void SetSpirit(eng::Transform* node, const std::string& path, const std::string& spritePath,
                        bool isChangeSize = false);
  /// The node's or object's own image.
  static void SetSpirit(eng::Transform* node, const std::shared_ptr<eng::Sprite>& sprite, bool isAutoSize);
  static void SetSpirit(eng::SceneObject* obj, const std::shared_ptr<eng::Sprite>& sprite, bool isAutoSize);
  static void SetSpirit(eng::SceneObject* obj, const std::string& path, const std::shared_ptr<eng::Sprite>& sprite);
  static void SetSpirit(eng::SceneObject* obj, const std::string& path, const std::string& spritePath);

  static void SetActive(eng::Transform* node, const std::string& path, bool active);
  static void SetActive(eng::SceneObject* obj, const std::string& path, bool active);
  static void SetActive(eng::SceneObject* obj, bool active);
};
