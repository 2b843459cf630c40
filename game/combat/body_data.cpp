/*
 * Fills the five anchors in one walk over the model's descendants, matching parts of their names.
 * The first match is kept, except for the foot, and gaps then fall back to the root. A null root
 * leaves the anchors as they were.
 */
#include "game/combat/body_data.hpp"

#include <string_view>

#include "game/framework/sundries.hpp"

namespace {

bool Has(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }

}  // namespace

void BodyData::init(eng::SceneObject* root) {
  if (!root) return;
  for (eng::Transform* t : Sundries::GetAllChild(&root->transform)) {
    eng::SceneObject* o = t ? t->sceneObject() : nullptr;
    if (!o) continue;
    const std::string& n = o->name;
    if (!RHand && (Has(n, "R Hand") || Has(n, "Hand_R"))) RHand = o;
    if (!head && Has(n, "HeadNub")) head = o;
    if (!foot && Has(n, "Foot")) foot = o;
    // A dedicated foot anchor wins over any plain "Foot", the last one found most of all.
    if (Has(n, "FootSP")) foot = o;
    // One object can fill several anchors: "Bip001 Prop1" matches here too, and becomes the body
    // if nothing matched earlier.
    if (!body && Has(n, "Bip001")) body = o;
    if (!wp && Has(n, "Bip001 Prop1")) wp = o;
  }
  for (eng::Ref<eng::SceneObject>* anchor : {&head, &RHand, &foot, &body, &wp})
    if (!*anchor) *anchor = root;
}
