#include "game/windows/battle_ui_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/ui/ui_actions.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

std::uint64_t Key(const eng::SceneObject* o) {
  const eng::HandleId id = o->Handle();
  return static_cast<std::uint64_t>(id.generation) << 32 | id.index;
}

eng::Color Opaque(const std::string& hex) {
  eng::Color c = Sundries::HexToColor(hex);
  c.a = 1;
  return c;
}

eng::SceneObject* MakeNumberPlane(eng::SceneObject* canvas) {
  eng::SceneObject* plane = eng::SceneObject::Create("FloatNumbers", canvas);
  plane->transform.SetLocalPosition({});
  plane->transform.SetLocalScale({1, 1, 1});
  auto* rect = plane->Add<eng::UiRect>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  auto* c = plane->Add<eng::Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = BattleUIManager::kNumberOrder;
  return plane;
}

// The label's text box in UI world units (screen pixels on an overlay), centred where it stands.
eng::RectF TextBox(const eng::SceneObject& number, eng::Vec2 centre) {
  auto* label = number.GetInChildren<eng::UiLabel>(true);
  auto* rect = number.Get<eng::UiRect>();
  if (!label || !rect) return {centre.x, centre.y, 0, 0};
  eng::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  const float scale = rect->width() > 0 ? (corners[2].x - corners[0].x) / rect->width() : 1;
  const float w = std::min(label->preferredWidth(), rect->width()) * scale;
  const float h = label->preferredHeight() * scale;
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// Canvas units from a character's feet to the top of its body, so its numbers start over its
// head rather than on it; 0 for anything else.
float HeadRise(const eng::SceneObject& number, eng::SceneObject& target) {
  auto* character = target.Get<CharacterEntity>();
  const eng::Transform* plane = number.transform.parent();
  if (!character || !plane) return 0;
  for (const auto& ref : character->selfColliders) {
    const eng::Collider* c = ref.Get();
    float top = 0;
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(c))
      top = box->offset.y + box->size.y / 2;
    else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(c))
      top = capsule->offset.y + capsule->size.y / 2;
    else
      continue;
    eng::Vec2 feet, head;
    if (!UIHelper::SceneToScreen(target.transform.position(), feet) ||
        !UIHelper::SceneToScreen(c->transform().TransformPoint({c->offset.x, top, 0}), head))
      return 0;
    const float scale = plane->lossyScale().y;
    return scale > 0 ? std::max(0.0f, (head.y - feet.y) / scale) : 0;
  }
  return 0;
}

bool Overlaps(const eng::RectF& a, const eng::RectF& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

void BattleUIManager::init() {
  // One HUD per scene, also when a stage is set up again in the same scene. Kept by handle: the
  // copy is named "BattleUI(Clone)", so a look-up by the template's name never finds it.
  if (!hud.IsAlive()) hud = ObjectPool::Instantiate("BattleUI");
  canvas = eng::Scene::FindByName("Canvas");
  numberPlane = nullptr;
  if (eng::SceneObject* c = canvas.Get()) {
    eng::Transform* plane = c->transform.Find("FloatNumbers");
    numberPlane = plane ? plane->sceneObject() : MakeNumberPlane(c);
  }
  UIManager::init();
  const LevelSaveData* level = LevelSaveData::body.get();
  if (level && level->nowScenenName == "Level_0") UIManager::Add("UI_Guide", UILayers::BOTTOM_LAYER);
  floatTextDic.clear();
}

void BattleUIManager::CreateHitDmg(float dmg, const std::string& colorStr, eng::SceneObject* target) {
  if (!target) return;
  const std::uint64_t key = Key(target);
  const int n = ++floatTextDic[key];
  int slot = 0;
  if (freeSlots.empty()) {
    slot = static_cast<int>(pending.size());
    pending.emplace_back();
  } else {
    slot = freeSlots.back();
    freeSlots.pop_back();
  }
  PendingNumber& p = pending[static_cast<std::size_t>(slot)];
  p.key = key;
  p.target = target;
  p.dmg = dmg;
  p.color = colorStr;
  // Never 0 (free), also after wrapping.
  if (++lastSerial == 0) ++lastSerial;
  p.serial = lastSerial;
  const std::uint32_t serial = lastSerial;
  GameManager::DelayAction(
      static_cast<float>(std::min(n, kMaxWaiting)) * kStaggerSec, [slot, serial] { ShowPending(slot, serial); }, 1);
}

void BattleUIManager::ShowPending(int slot, std::uint32_t serial) {
  // A slot cleared meanwhile (a new battle) shows nothing.
  if (slot < 0 || static_cast<std::size_t>(slot) >= pending.size()) return;
  PendingNumber& p = pending[static_cast<std::size_t>(slot)];
  if (p.serial != serial) return;
  const std::uint64_t key = p.key;
  eng::SceneObject* t = p.target.Get();
  const float dmg = p.dmg;
  const std::string color = p.color;
  p.serial = 0;
  p.target = nullptr;
  freeSlots.push_back(slot);
  int& waiting = floatTextDic[key];
  if (waiting > 0) --waiting;
  // A target gone meanwhile gets no number: it could never be pinned.
  if (t) _CreateHitDmg(dmg, t, color, static_cast<float>(std::min(waiting, kMaxWaiting - 1)) * kStaggerRise);
}

void BattleUIManager::ClearPending() {
  pending.clear();
  freeSlots.clear();
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): declared with the game's own name
void BattleUIManager::_CreateHitDmg(float dmg, eng::SceneObject* target, const std::string& colorStr, float offset) {
  eng::SceneObject* number = TakeNumber(eng::FormatFixed(dmg, 0), colorStr, false);
  if (!number) return;
  if (auto* label = number->GetInChildren<eng::UiLabel>(true)) {
    if (!label->material) label->material = eng::Material{};
    label->material->SetColor(eng::Material::kUnderlayColor, Sundries::HexToColor("000000ff"));
  }
  Pin(number, target, offset + 50);
}

void BattleUIManager::ShowHealingTips(float v, float l, const std::string& colorHex, eng::SceneObject* target) {
  if (v < 0) {
    CreateHitDmg(std::fabs(v), "ff0000ff", target);
    return;
  }
  ShowHealingTips("+" + eng::FormatFixed(v, 0), l, colorHex, target);
}

void BattleUIManager::ShowHealingTips(const std::string& msg, float l, const std::string& colorHex,
                                      eng::SceneObject* target) {
  if (!target) return;
  eng::SceneObject* number = TakeNumber(msg, colorHex, true);
  if (number) Pin(number, target, -l);
}

eng::SceneObject* BattleUIManager::TakeNumber(const std::string& text, const std::string& colorHex, bool isHeal) {
  eng::SceneObject* parent = numberPlane.Get();
  eng::SceneObject* number = ObjectPool::Get(kNumberTemplate, parent ? parent : canvas.Get());
  if (!number) return nullptr;
  if (auto* group = number->Get<eng::UiGroupAlpha>()) group->alpha = 1;
  auto* label = number->GetInChildren<eng::UiLabel>(true);
  if (!label) {
    eng::LogError(std::string("BattleUIManager: the template ") + kNumberTemplate + " has no label");
    ObjectPool::Return(number);
    return nullptr;
  }
  label->SetText(text);
  label->SetColor(Opaque(colorHex));
  if (isHeal) UIAnimeManager::Play("UI_HealingTips", label->sceneObject(), nullptr, 1, false);
  return number;
}

void BattleUIManager::Pin(eng::SceneObject* number, eng::SceneObject* target, float rise) {
  rise = Spread(number, target, rise + HeadRise(*number, *target));
  // The game manager runs it; a scene without one (a bare test world) runs it on the canvas.
  eng::Component* host = GameManager::instance();
  if (!host)
    if (eng::SceneObject* c = canvas.Get()) host = c->Get<eng::UiRect>();
  if (host)
    host->StartRoutine(UIActions::LookTargetPlay(number, target, {0, rise, 0}, kShowSec));
  else
    ObjectPool::Return(number);  // nothing would ever give it back
}

float BattleUIManager::Spread(eng::SceneObject* number, eng::SceneObject* anchor, float rise) {
  eng::SceneObject* plane = number->transform.parent() ? number->transform.parent()->sceneObject() : nullptr;
  eng::Vec2 screen;
  if (!plane || !UIHelper::SceneToScreen(anchor->transform.position(), screen)) return rise;
  const eng::Vec3 at = UIHelper::ScreenToUiWorld(*number, screen);
  const float up = plane->transform.lossyScale().y;  // the plane is never turned
  // The boxes of the numbers on screen, once per spawn; kept, so a steady flow allocates nothing.
  static std::vector<eng::RectF> others;
  others.clear();
  const eng::RectF own = TextBox(*number, {at.x, at.y});
  // The newest first (a number comes back from the pool as the last child), and only the few
  // that can be in the way: a flood of hits costs no more than a handful.
  const auto& children = plane->children();
  for (auto it = children.rbegin(); it != children.rend() && others.size() < kSpreadLook; ++it) {
    const eng::SceneObject* other = it->get();
    if (other == number || !other->IsActiveSelf()) continue;
    const eng::Vec3 p = other->transform.position();
    if (std::fabs(p.x - at.x) > own.width || p.y + own.height < at.y) continue;
    others.push_back(TextBox(*other, {p.x, p.y}));
  }
  for (int step = 0; step < kMaxSpreadSteps; ++step) {
    const float r = rise + static_cast<float>(step) * kSpreadStep;
    eng::RectF box = own;
    box.y += up * r;
    if (std::none_of(others.begin(), others.end(), [&box](const eng::RectF& o) { return Overlaps(box, o); })) return r;
  }
  return rise + static_cast<float>(kMaxSpreadSteps) * kSpreadStep;
}

void BattleUIManager::ResetForTests() {
  canvas = nullptr;
  numberPlane = nullptr;
  hud = nullptr;
  floatTextDic.clear();
  ClearPending();
}
