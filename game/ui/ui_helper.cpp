/*
 * Keeps UI elements over world objects and jitters UI elements, both from static lists stepped by
 * an Update. A follow binding takes its target's world position through SceneToScreen to a screen
 * point, which is offset, clamped and applied through ScreenToUiWorld; its callback then decides
 * whether it lives on. Screen points here have y up while the camera and canvas calls use y down,
 * so y is flipped at those borders. Bindings are shared pointers, which lets a pass work on a
 * snapshot while callbacks alter the list.
 */
#include "game/ui/ui_helper.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"

namespace UIHelper {
namespace {

// Nesting depth of FollowSceneTarget::Update, so a Follow from a callback steps only its own.
int updateDepth = 0;

float ScreenHeight() { return static_cast<float>(eng::Screen::height()); }

// World units per screen pixel where `ui` is drawn: 1 on overlays (their world is pixels).
float WorldPerPixel(const eng::SceneObject& ui) {
  // With 50 pixels to a world unit the result is 0.02; a scale of zero falls back to 1 instead of
  // being divided by.
  const eng::Canvas* canvas = ui.GetInParent<eng::Canvas>();
  const eng::Camera* cam = canvas ? canvas->DrawingCamera() : nullptr;
  if (!cam) return 1;
  const float ppu = cam->PixelsPerUnit(eng::Screen::width(), eng::Screen::height());
  return ppu > 0 ? 1 / ppu : 1;
}

// Grows `box` (screen pixels, y down) by the drawn rects of `o` and its active children; a
// label that does not wrap counts its whole line, which may overflow its rect.
void AddDrawnBounds(eng::SceneObject& o, const eng::Canvas& canvas, eng::RectF& box, bool& any) {
  // An inactive object hides its whole subtree, so its children are not visited either.
  if (!o.IsActiveSelf()) return;
  auto* label = o.Get<eng::UiLabel>();
  if (const auto* rect = o.Get<eng::UiRect>(); rect && (label || o.Get<eng::UiImage>())) {
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    eng::Vec2 lo = canvas.WorldToScreen(corners[1]), hi = canvas.WorldToScreen(corners[3]);  // y flips
    eng::RectF r = eng::RectF::FromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                          {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    if (label && !label->wrap()) {
      // A rect 200 units wide drawn over 100 pixels gives 0.5; a preferred width of 300 is then
      // 150 pixels, so extra is 50. Left-aligned text keeps x and grows to the right,
      // right-aligned text moves x back by all 50, and other alignments by 25.
      const float perUnit = rect->width() > 0 ? r.width / rect->width() : 1;
      const float extra = label->preferredWidth() * perUnit - r.width;
      if (extra > 0) {
        const eng::TextAlign a = label->alignment();
        const bool left = a == eng::TextAlign::Left || a == eng::TextAlign::TopLeft || a == eng::TextAlign::BottomLeft;
        const bool right =
            a == eng::TextAlign::Right || a == eng::TextAlign::TopRight || a == eng::TextAlign::BottomRight;
        r.x -= left ? 0 : right ? extra : extra / 2;
        r.width += extra;
      }
    }
    // The first rect is taken as it is; joining it with the still empty box would stretch the
    // result to that box's own corner.
    box = any ? eng::RectF::FromMinMax({std::min(box.x, r.x), std::min(box.y, r.y)},
                                       {std::max(box.xMax(), r.xMax()), std::max(box.yMax(), r.yMax())})
              : r;
    any = true;
  }
  for (const auto& child : o.children()) AddDrawnBounds(*child, canvas, box, any);
}

// Screen pixels (y up) that move `ui`, placed at `s`, wholly onto the screen; none when it fits
// or is wider than the screen.
eng::Vec2 OverflowShift(eng::SceneObject& ui) {
  const eng::Canvas* canvas = ui.GetInParent<eng::Canvas>();
  if (!canvas) return {};
  eng::RectF box;
  bool any = false;
  AddDrawnBounds(ui, *canvas, box, any);
  if (!any) return {};
  const float w = static_cast<float>(eng::Screen::width()), h = ScreenHeight();
  eng::Vec2 d;
  // On a screen 1920 wide, a box from 1800 to 2000 gives -80. A box wider than the screen is left
  // alone on this axis, as no shift could fit it.
  if (box.width <= w) d.x = box.x < 0 ? -box.x : box.xMax() > w ? w - box.xMax() : 0;
  // box.y is the top edge measured downwards: a box starting 30 pixels above the screen has -30,
  // which as a y-up shift moves the element down by 30.
  if (box.height <= h) d.y = box.y < 0 ? box.y : box.yMax() > h ? box.yMax() - h : 0;  // y up
  return d;
}

// Places the element and asks the callback; false when the binding ends.
bool Step(ShowData& d) {
  eng::SceneObject* target = d.target.Get();
  if (!target) return false;
  eng::Vec2 s;
  // Without a main camera the element keeps its place, but the callback below is still asked.
  if (SceneToScreen(target->transform.position() + d.offset, s)) {
    s += {d.pixOffset.x, d.pixOffset.y};
    if (d.minPos != eng::Vec3{}) {
      if (d.minPos.y != 0 && s.y < d.minPos.y) s.y = d.minPos.y;
      if (d.minPos.x != 0 && s.x < d.minPos.x) s.x = d.minPos.x;
    }
    if (d.maxPos != eng::Vec3{} && d.maxPos.y != 0 && s.y > d.maxPos.y) s.y = d.maxPos.y;
    if (eng::SceneObject* ui = d.uiObj.Get()) {
      ui->transform.SetPosition(ScreenToUiWorld(*ui, s));
      // A prompt by the screen's edge moves in rather than being cut; one for a target off
      // screen stays where it points.
      const bool onScreen =
          s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(eng::Screen::width()) && s.y <= ScreenHeight();
      // OverflowShift measures the element where it is drawn, so it must already stand at s; the
      // shift is then added to s.
      if (onScreen && d.keepOnScreen)
        if (const eng::Vec2 shift = OverflowShift(*ui); shift != eng::Vec2{})
          ui->transform.SetPosition(ScreenToUiWorld(*ui, s + shift));
    }
  }
  // A missing uiObj does not end the binding; only a missing target or this answer does.
  return d.isShowUI();
}

void Erase(const std::shared_ptr<ShowData>& d) {
  auto& list = FollowSceneTarget::dataList();
  if (auto it = std::find(list.begin(), list.end(), d); it != list.end()) list.erase(it);
}

bool Listed(const std::shared_ptr<ShowData>& d) {
  const auto& list = FollowSceneTarget::dataList();
  return std::find(list.begin(), list.end(), d) != list.end();
}

}  // namespace

bool SceneToScreen(eng::Vec3 world, eng::Vec2& screen) {
  const eng::Camera* cam = eng::Camera::Main();
  if (!cam) return false;
  const eng::Vec2 down = cam->WorldToScreen(world, eng::Screen::width(), eng::Screen::height());
  // On a screen 1080 high, a point 100 pixels below the top becomes y = 980.
  screen = {down.x, ScreenHeight() - down.y};
  return true;
}

eng::Vec3 ScreenToUiWorld(const eng::SceneObject& ui, eng::Vec2 screen) {
  const float z = ui.transform.position().z;
  eng::Vec3 world{screen.x, screen.y, 0};
  if (const eng::Canvas* canvas = ui.GetInParent<eng::Canvas>())
    canvas->ScreenToWorld({screen.x, ScreenHeight() - screen.y}, world);
  world.z = z;
  return world;
}

bool ShowData::isShowUI() {
  // The callback runs before isShow is read, so a false it writes ends the binding in this same
  // step.
  if (isAction) isAction(*this);
  return isShow;
}

void ShowData::Hide() {
  if (eng::SceneObject* ui = uiObj.Get()) ui->SetActive(false);
  // With the target forgotten, a later Step on this binding returns false even if a callback kept
  // the pointer.
  target = nullptr;
  if (!hideAtcion) return;
  // A throwing hide action is logged and goes no further, so the rest of an Update pass still
  // runs.
  try {
    hideAtcion();
  } catch (...) {
    eng::Log("Hide:" + eng::ExceptionText(std::current_exception()));
  }
}

std::vector<std::shared_ptr<ShowData>>& FollowSceneTarget::dataList() {
  static std::vector<std::shared_ptr<ShowData>> list;
  return list;
}

void FollowSceneTarget::Follow(eng::SceneObject* target, eng::SceneObject* uiObj, eng::Vec3 offset,
                               std::function<void(ShowData&)> isAction, std::function<void()> hideAction) {
  Follow(target, uiObj, offset, {}, {}, {}, std::move(isAction), std::move(hideAction));
}

void FollowSceneTarget::Follow(eng::SceneObject* target, eng::SceneObject* uiObj, eng::Vec3 offset, eng::Vec3 minPos,
                               eng::Vec3 maxPos, eng::Vec3 pixOffset, std::function<void(ShowData&)> isAction,
                               std::function<void()> hideAction) {
  auto d = std::make_shared<ShowData>();
  d->target = target;
  d->uiObj = uiObj;
  d->offset = offset;
  d->pixOffset = pixOffset;
  d->minPos = minPos;
  d->maxPos = maxPos;
  d->isAction = std::move(isAction);
  d->hideAtcion = std::move(hideAction);
  dataList().push_back(d);
  // Outside a pass this steps every binding, not just the new one. Inside a pass only the new one
  // is stepped, and Listed is checked because its callback may have removed it, in which case it
  // must not be hidden.
  if (updateDepth == 0) {
    Update();
  } else if (!Step(*d) && Listed(d)) {
    Erase(d);
    d->Hide();
  }
}

void FollowSceneTarget::Remove(eng::SceneObject* uiObj) {
  const eng::Ref<eng::SceneObject> ui(uiObj);
  auto& list = dataList();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& d) { return d->uiObj == ui; }), list.end());
}

void FollowSceneTarget::Clear() { dataList().clear(); }

void FollowSceneTarget::Update() {
  ++updateDepth;
  // A snapshot: callbacks may change the list; a binding they removed is passed over. Kept
  // from frame to frame, one per nesting level, so a frame allocates nothing.
  static eng::ScratchLists<std::shared_ptr<ShowData>> passes;
  const auto pass = passes.Take();
  eng::CopyKeepingRoom(*pass, dataList());
  for (const auto& d : *pass) {
    if (!Listed(d)) continue;
    // The second Listed check covers a callback that removed its own binding during Step: such a
    // binding ends without Hide.
    if (Step(*d) || !Listed(d)) continue;
    // Erased before Hide, so the hide action sees a list without this binding and may bind the
    // same element again.
    Erase(d);
    d->Hide();
  }
  pass->clear();  // the bindings are not held past the pass
  --updateDepth;
}

std::vector<ShakeData>& Shake::dataList() {
  static std::vector<ShakeData> list;
  return list;
}

void Shake::Add(eng::SceneObject* node) { Add(node, 0.3f, {-10, -5}, {10, 5}); }

void Shake::Add(eng::SceneObject* node, float time, eng::Vec2 minRnage, eng::Vec2 maxRange) {
  if (!node) return;
  const eng::Ref<eng::SceneObject> ref(node);
  auto& list = dataList();
  // A second entry would record the jittered position as its startPos and leave the node off its
  // place at the end.
  if (std::any_of(list.begin(), list.end(), [&](const ShakeData& s) { return s.targetObj == ref; })) return;
  list.push_back({time, minRnage, maxRange, node->transform.position(), ref});
}

void Shake::Update() {
  auto& list = dataList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    ShakeData& s = list[i];
    eng::SceneObject* node = s.targetObj.Get();
    if (!node) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    const float k = WorldPerPixel(*node);
    const float rx = eng::Random::Range(s.minRnage.x, s.maxRange.x);
    const float ry = eng::Random::Range(s.minRnage.y, s.maxRange.y);
    // The offset is added to startPos, not to the current position, so the jitter does not drift.
    // The ranges are pixels: at 0.02 units per pixel, an offset of 10 moves the node by 0.2.
    node->transform.SetPosition(s.startPos + eng::Vec3{rx, ry, 0} * k);
    s.time -= eng::Clock::frameDelta;
    if (s.time <= 0) {
      // The node is put back before the erase, because s refers to the list slot that the erase
      // removes.
      node->transform.SetPosition(s.startPos);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Manager::Clear() {
  FollowSceneTarget::Clear();
  Shake::dataList().clear();
}

}  // namespace UIHelper
