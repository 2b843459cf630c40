#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Camera;
class Drawable;
class SceneObject;
class Texture;
}  // namespace eng
class ModelImage;

/// The model views' camera: keeps one clone of each template a ModelImage shows, and each frame
/// draws every shown clone alone into its own texture (the clone's drawables sit on the model
/// layer only while its camera draws). Effects draw through the child "EffectCamera", whose
/// child "Root" holds their clones. Its object stays across scenes; a second one destroys
/// itself. Clones are keyed by their template's stable key (ModelImage::TemplateKey), so a
/// template destroyed after cloning (`isSpecial`) or made again by the next scene finds its
/// clone. Two images of one template share the clone and its texture. Main thread only.
class ModelCamera : public eng::Component {
 public:
  struct Clone {
    eng::Ref<eng::SceneObject> object;
    std::shared_ptr<eng::Texture> texture;
    /// The images showing it now.
    std::vector<eng::Ref<ModelImage>> images;
    /// Its drawables, taken when it was shown.
    std::vector<eng::Ref<eng::Drawable>> renderers;
  };

  static eng::Ref<ModelCamera> instance;
  static eng::Ref<eng::Camera> modelCamera;
  static eng::Ref<eng::Camera> effectCamera;
  static eng::Ref<eng::SceneObject> uiRoot;
  /// Template key to its clone.
  static std::unordered_map<std::string, Clone> clones;
  /// Keys of the clones drawn each frame, in the order they were shown.
  static std::vector<std::string> renderList;
  /// Textures drawn by the effect camera.
  static std::set<const eng::Texture*> effectList;

  /// Shows img's template in img: makes the clone and its texture on first use, places it and
  /// hands img the texture. No model camera: nothing (logged once).
  static void AddModel(ModelImage& img, bool isEft, bool isSpecial);
  /// Starts every particle emitter under go.
  static void PlayParticle(eng::SceneObject& go);
  static void UpdateModelSize(ModelImage& image);
  /// img no longer shows its template; the clone hides when no image shows it.
  static void Remove(ModelImage& img);
  /// Turns img's clone about its own vertical axis by din.x degrees.
  static void ModelRotate(ModelImage& img, eng::Vec3 din);
  /// The clone of a template key, or null.
  static const Clone* Find(const std::string& key);
  /// Forgets every clone (process reset; the objects go with their scenes).
  static void Reset();

  void OnCreate() override;
  void OnDestroyed() override;
  /// Draws the shown clones, after every placement of the frame.
  void OnLateFrame() override;

 private:
  static Clone* MakeClone(ModelImage& img, bool isEft, bool isSpecial);
};
