#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {
class UiLabel;
}  // namespace eng

/// Base of list cells and panels that look their children up by name: the template lists the
/// children it uses in `useList`, and the lookups find them by object name ("(Clone)" removed),
/// so the names must be distinct. Main thread only.
class UIComponent : public eng::Component {
 public:
  // Set on the template.
  /// UI animation arrays of the panel.
  std::vector<std::string> animeArrayName{""};
  /// The named children the panel uses.
  std::vector<eng::Ref<eng::SceneObject>> useList;
  /// Sprite paths kept for authoring; emptied when the component is created.
  std::vector<std::string> spriteList;

  /// Filled by RefreshTextList.
  std::vector<eng::Ref<eng::UiLabel>> textList;
  /// The text id of each entry of textList (-1 without one).
  std::vector<int> textIds;

  /// Name → object, built on first use from the live entries of useList.
  const std::unordered_map<std::string, eng::Ref<eng::SceneObject>>& dicObjects();

  /// The named object; for "" this component's own object; else null.
  eng::SceneObject* Get(const std::string& name);
  /// The named object's transform, or null (no rule for "").
  eng::Transform* GetTransform(const std::string& name);
  /// The component registered as `typeName` on the named object, or null.
  eng::Component* Get(const std::string& name, const std::string& typeName);
  /// The first component of type T on the named object, or null.
  template <class T>
  T* Get(const std::string& name) {
    eng::SceneObject* o = Get(name);
    return o ? o->template Get<T>() : nullptr;
  }

  /// Width of the named object's rect; 0 when it has none or is not listed.
  float GetWidth(const std::string& name);
  /// Activates or deactivates every listed object.
  void SetAllActive(bool active);
  /// Activates or deactivates the named object, if found.
  void SetActive(const std::string& name, bool active);
  /// The UIComponent on the named object, or null.
  UIComponent* GetChild(const std::string& name);
  /// textList = every label below this component (inactive included), textIds their UINode
  /// ids; then the object is switched off and on so its children refresh.
  void RefreshTextList();
  /// Appends `node` and, depth first, every descendant carrying a ButtonPro or a label: an
  /// authoring aid for filling useList.
  static void SetList(eng::Transform* node, std::vector<eng::Ref<eng::SceneObject>>& list);

  void OnCreate() override;

 private:
  std::unordered_map<std::string, eng::Ref<eng::SceneObject>> m_dicObjects;
  bool dicBuilt_ = false;
};
