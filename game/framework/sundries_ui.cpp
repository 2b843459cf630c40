// The UI half of Sundries: rect sizes, grids, pointer tests, colours of groups and materials.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/framework/sundries.hpp"

namespace {

// `o` is `root` or lies under it, looking at most `maxUp` parents up.
bool IsUnder(const eng::SceneObject* o, const eng::SceneObject* root, int maxUp) {
  // With maxUp 20 this tests o itself and up to 20 ancestors, 21 objects in all; a null o gives
  // false.
  for (int up = 0; o && up <= maxUp; ++up, o = o->parent())
    if (o == root) return true;
  return false;
}

// Colours the object's image, or failing that its label; `image` for images, `font` for labels.
void Tint(eng::SceneObject* o, eng::Color image, eng::Color font) {
  // On an object with both, only the image changes colour; one with neither is left alone.
  if (auto* img = o->Get<eng::UiImage>())
    img->SetColor(image);
  else if (auto* label = o->Get<eng::UiLabel>())
    label->SetColor(font);
}

// isChild decides only whether to go below o; once it does, the recursion passes true and reaches
// every depth. Destroyed children are skipped together with what lies under them.
void TintTree(eng::SceneObject* o, eng::Color image, eng::Color font, bool isChild) {
  Tint(o, image, font);
  if (!isChild) return;
  for (const auto& child : o->children())
    if (!child->IsDestroyed()) TintTree(child.get(), image, font, true);
}

float RectWidth(eng::Transform* t) {
  // A null transform, or one without a UI rect, counts as width 0, so SetGroupWidth can pass its
  // parents in unchecked.
  const eng::UiRect* r = t ? t->sceneObject()->Get<eng::UiRect>() : nullptr;
  return r ? r->width() : 0.0f;
}

}  // namespace

void Sundries::SetRectTransformSize(eng::UiRect* trans, eng::Vec2 newSize) {
  // Moving offsetMin by -pivot * d and offsetMax by (1 - pivot) * d keeps the anchored position
  // and adds d to sizeDelta, which is what the rect's own resize does.
  if (trans) trans->SetSize(newSize);
}

void Sundries::SetRectTransformSize(eng::Transform* tar, eng::Vec2 newSize) {
  if (!tar) return;
  auto* rect = tar->sceneObject()->Get<eng::UiRect>();
  if (!rect) {
    eng::LogError("SetRectTransformSize: " + tar->sceneObject()->name + " has no UI rect");
    return;
  }
  SetRectTransformSize(rect, newSize);
}

eng::Vec2 Sundries::SetGroupHeight(eng::UiGrid* grid, int ct, float plus) {
  if (!grid) return {};
  auto* rect = grid->sceneObject()->Get<eng::UiRect>();
  if (!rect) return {};
  // Spacing is counted once per row, not once per gap: paddings 10 and 10, cell height 80, spacing
  // 5, ct 3 and plus 0 give 20 + 85 * 3 = 275.
  const float height =
      grid->paddingTop + grid->paddingBottom + (grid->cellSize.y + grid->spacing.y) * static_cast<float>(ct) + plus;
  const eng::Vec2 size{rect->width(), height};
  SetRectTransformSize(rect, size);
  return size;
}

void Sundries::SetGroupWidth(eng::UiGrid* grid, int ct) {
  if (!grid) return;
  auto* rect = grid->sceneObject()->Get<eng::UiRect>();
  if (!rect) return;
  eng::Transform* parent = grid->transform().parent();
  eng::Transform* grandparent = parent ? parent->parent() : nullptr;
  // Adds half of how much wider the grandparent is than the parent. Cell width 100, spacing 10, ct
  // 4, widths 800 and 600 and left padding 20 give 440 + 100 + 20 = 560; a narrower grandparent
  // makes the result smaller.
  const float width = (grid->cellSize.x + grid->spacing.x) * static_cast<float>(ct) +
                      (RectWidth(grandparent) - RectWidth(parent)) / 2 + grid->paddingLeft;
  SetRectTransformSize(rect, {width, rect->height()});
}

// Goes by the selected object, where the Transform overload goes by the pointer; a null selection
// gives false.
bool Sundries::isMyChild(eng::SceneObject* myobj) { return myobj && IsUnder(selectedObject.Get(), myobj, 20); }

bool Sundries::isMyChild(eng::Transform* myobj) {
  if (!myobj) return false;
  // Only the one graphic that Raycast returns is tested, whereas the canvas overload of
  // IsPointerOverUIObject goes through every hit. The limit of 1 << 30 parents means no limit in
  // practice.
  const eng::UiGraphic* hit = eng::UiSystem::Raycast(eng::Pointer::position());
  return hit && IsUnder(hit->sceneObject(), myobj->sceneObject(), 1 << 30);
}

bool Sundries::IsPointerOverUIObject() { return eng::UiSystem::Raycast(eng::Pointer::position()) != nullptr; }

bool Sundries::IsPointerOverUIObject(eng::Canvas* canvas, eng::Vec2 screenPosition) {
  if (!canvas) return false;
  for (const eng::UiGraphic* g : eng::UiSystem::RaycastAll(screenPosition))
    if (IsUnder(g->sceneObject(), canvas->sceneObject(), 1 << 30)) return true;
  return false;
}

void Sundries::ApplyGroup(eng::Transform* parent, const std::string& applyName, eng::Color applyColor,
                          eng::Color originColor, bool isChild) {
  ApplyGroupDouble(parent, applyName, applyColor, originColor, applyColor, originColor, isChild);
}

void Sundries::ApplyGroupDouble(eng::Transform* parent, const std::string& applyName, eng::Color imgApply,
                                eng::Color imgOrigin, eng::Color fontApply, eng::Color fontOrigin, bool isChild) {
  if (!parent) return;
  for (const auto& child : parent->sceneObject()->children()) {
    if (child->IsDestroyed()) continue;
    // Only direct children are matched by name; what lies below takes the colours of its top
    // child, whatever its own name. Children sharing the name all get the apply colours, and with
    // no match the whole group gets the origin colours.
    const bool named = child->name == applyName;
    TintTree(child.get(), named ? imgApply : imgOrigin, named ? fontApply : fontOrigin, isChild);
  }
}

void Sundries::ApplyColor(eng::Transform* target, eng::Color color, bool isChild) {
  ApplyColorDouble(target, color, color, isChild);
}

void Sundries::ApplyColorDouble(eng::Transform* target, eng::Color imgColor, eng::Color fontColor, bool isChild) {
  if (target) TintTree(target->sceneObject(), imgColor, fontColor, isChild);
}

void Sundries::SetMaterialRenderingMode(eng::Material* material, RenderingMode renderingMode) {
  if (!material) return;
  // Factors by the numbers of the usual blend enumeration: Zero 0, One 1, SrcAlpha 5,
  // OneMinusSrcAlpha 10.
  struct Setup {
    float src, dst, zWrite, queue;
    const char* keyword;  // the one alpha keyword that is on, or none
  };
  static constexpr Setup kSetups[] = {
      {1, 0, 1, -1, nullptr},                    // Opaque
      {1, 0, 1, 2450, "_ALPHATEST_ON"},          // Cutout
      {5, 10, 0, 3000, "_ALPHABLEND_ON"},        // Fade
      {1, 10, 0, 3000, "_ALPHAPREMULTIPLY_ON"},  // Transparent
  };
  const int index = static_cast<int>(renderingMode);
  // A value outside the table leaves the material untouched.
  if (index < 0 || index > 3) return;
  const Setup& s = kSetups[index];
  material->SetFloat("_SrcBlend", s.src);
  material->SetFloat("_DstBlend", s.dst);
  material->SetFloat("_ZWrite", s.zWrite);
  material->SetFloat("_RenderQueue", s.queue);
  // Each call sets all three keywords, so none stays on from the previous mode: going from Cutout
  // to Fade turns _ALPHATEST_ON off and _ALPHABLEND_ON on, and Opaque turns all three off.
  for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
    // Compared as text, since equal string literals need not share an address.
    if (s.keyword && std::string(keyword) == s.keyword)
      material->EnableKeyword(keyword);
    else
      material->DisableKeyword(keyword);
  }
}
