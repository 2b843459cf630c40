/*
 * Gives access to a component's listed objects by name and gathers labels and buttons from the
 * scene tree. The lookups share one map, built from `useList` at the first request, so the list
 * has to be filled before then.
 */
#include "game/ui/ui_component.hpp"

#include "engine/core/component.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_node.hpp"
#include "game/ui/window_table.hpp"

const std::unordered_map<std::string, eng::Ref<eng::SceneObject>>& UIComponent::dicObjects() {
  if (!dicBuilt_) {
    // The map is built once: objects listed or renamed later are not picked up. Dead references
    // are skipped, and of two equal keys the later entry wins.
    dicBuilt_ = true;
    for (const auto& ref : useList)
      if (eng::SceneObject* o = ref.Get()) m_dicObjects[WithoutClone(o->name)] = ref;
  }
  return m_dicObjects;
}

eng::SceneObject* UIComponent::Get(const std::string& name) {
  const auto& dic = dicObjects();
  if (auto it = dic.find(name); it != dic.end()) return it->second.Get();
  // Reached only when the name is not in the map; a listed object that has since died gives null.
  return name.empty() ? sceneObject() : nullptr;
}

// Looks in the map directly, so unlike Get an empty name does not fall back to this component's
// own object.
eng::Transform* UIComponent::GetTransform(const std::string& name) {
  const auto& dic = dicObjects();
  auto it = dic.find(name);
  eng::SceneObject* o = it != dic.end() ? it->second.Get() : nullptr;
  return o ? &o->transform : nullptr;
}

eng::Component* UIComponent::Get(const std::string& name, const std::string& typeName) {
  eng::SceneObject* o = Get(name);
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
  return nullptr;
}

// Returns 0 for an unknown name or an object without a rect, the same as for a zero width.
float UIComponent::GetWidth(const std::string& name) {
  const auto& dic = dicObjects();
  auto it = dic.find(name);
  eng::SceneObject* o = it != dic.end() ? it->second.Get() : nullptr;
  auto* rect = o ? o->Get<eng::UiRect>() : nullptr;
  return rect ? rect->width() : 0;
}

void UIComponent::SetAllActive(bool active) {
  for (const auto& [name, ref] : dicObjects())
    if (eng::SceneObject* o = ref.Get()) o->SetActive(active);
}

// Goes through Get, so an empty name can switch this component's own object.
void UIComponent::SetActive(const std::string& name, bool active) {
  if (eng::SceneObject* o = Get(name)) o->SetActive(active);
}

UIComponent* UIComponent::GetChild(const std::string& name) {
  eng::SceneObject* o = Get(name);
  return o ? o->Get<UIComponent>() : nullptr;
}

// The two lists stay parallel: entry i of each belongs to the same label, and -1 marks a label
// without a UINode.
void UIComponent::RefreshTextList() {
  textList.clear();
  textIds.clear();
  for (eng::UiLabel* label : sceneObject()->GetAllInChildren<eng::UiLabel>(true)) {
    textList.emplace_back(label);
    UINode* node = label->sceneObject()->Get<UINode>();
    textIds.push_back(node ? node->textId : -1);
  }
  // Leaves the object active even if it was inactive before.
  sceneObject()->SetActive(false);
  sceneObject()->SetActive(true);
}

// Appends without clearing, so a second call repeats entries. The node's own object is added
// unconditionally; those below it need a button or a label, and one with both is added once.
void UIComponent::SetList(eng::Transform* node, std::vector<eng::Ref<eng::SceneObject>>& list) {
  if (!node) return;
  list.emplace_back(node->sceneObject());
  for (int i = 0; i < node->childCount(); ++i) {
    eng::SceneObject* child = node->GetChild(i)->sceneObject();
    child->Walk([&list](eng::SceneObject& o) {
      if (o.Get<ButtonPro>() || o.Get<eng::UiLabel>()) list.emplace_back(&o);
    });
  }
}

void UIComponent::OnCreate() {
  spriteList.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  spriteList.shrink_to_fit();
}
