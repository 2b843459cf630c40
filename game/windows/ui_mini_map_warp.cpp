// The warp list of the window's map view and the choice of the warp target each frame.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"

namespace {

// Where the warp marks sit from a portal's icon, in the view's own units at zoom s: the arrow
// over the target, and the line's two ends.
constexpr float kMarkX = 510, kArrowLeft = 80, kArrowUp = 1005, kLineUp = 502.5f;

bool HasWord(const std::string& name, const char* word) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find(word) != std::string::npos;
}

// Into a kept list, emptied first.
void LiveChildren(const eng::SceneObject& o, std::vector<eng::SceneObject*>& out) {
  out.clear();
  for (const auto& c : o.children())
    if (!c->IsDestroyed()) out.push_back(c.get());
}

// A number written with no decimals, halves away from zero.
std::string Whole(float v) {
  const long n = std::isfinite(v) ? std::lround(std::clamp(v, -1e9f, 1e9f)) : 0;
  return std::to_string(n);
}

// The icon's world position, or the portal's own when the icon is gone.
eng::Vec3 IconAt(const UI_MiniMap& view, const PortalEntity* portal) {
  for (const auto& [p, icon] : view.portalDic)
    if (p.Get() == portal && icon.Get()) return icon.Get()->transform.position();
  return portal ? portal->transform().position() : eng::Vec3{};
}

}  // namespace

std::string UI_MiniMap::PortalLabel(const PortalEntity& portal) {
  const eng::SceneObject* room = portal.sceneObject()->parent();
  const eng::SceneObject* stage = room ? room->parent() : nullptr;
  const char* const base = room && HasWord(room->name, "END") ? "终点位置" : "传送门";
  if (!stage) return base;
  static std::vector<eng::SceneObject*> rooms;  // kept: a label per portal each time the map opens
  LiveChildren(*stage, rooms);
  const auto it = std::find(rooms.begin(), rooms.end(), room);
  const int k = static_cast<int>(it - rooms.begin());
  const int count = static_cast<int>(rooms.size());
  // The last two rooms look at their own name rather than the next room's.
  const std::string& examined = k + 1 < count - 1 ? rooms[static_cast<std::size_t>(k + 1)]->name : room->name;
  if (HasWord(examined, "ELITE")) return "精英附近";
  if (k >= 2 && k - 1 < count && HasWord(rooms[static_cast<std::size_t>(k - 1)]->name, "ELITE")) return "精英附近";
  return base;
}

void UI_MiniMap::FillPortalList() {
  eng::SceneObject* grid = portalListGrid.Get();
  if (!grid) return;
  // 1: the stage's extent in world units, from the rooms' painted maps.
  float w = std::numeric_limits<float>::lowest(), h = std::numeric_limits<float>::lowest();
  if (eng::SceneObject* terrain = eng::Scene::FindByName("Terrain")) {
    LiveChildren(*terrain, extentRooms_);
    for (eng::SceneObject* room : extentRooms_) {
      eng::CellPos min{0, 0}, size{0, 0};
      if (const eng::SceneObject* physics = LevelManager::MainPhysics(*room))
        size = LevelManager::GetTileMapSize(*physics, min);
      const eng::Vec3 at = room->transform.position();
      w = std::max(w, at.x + static_cast<float>(size.x) - 14);
      h = std::max(h, at.y + static_cast<float>(min.y) + static_cast<float>(size.y) - 8);
    }
  }
  h += 10;

  // 2: left to right, then bottom to top.
  sortKeys_.clear();
  for (const auto& ref : portalList) {
    const eng::Vec3 at = ref.Get() ? ref.Get()->transform().position() : eng::Vec3{};
    sortKeys_.push_back(at.x / w * 100 + at.y / h);
  }
  MyMathf::ShellSortCorrect(sortKeys_, portalList);

  // 3-4: one row per portal, the rest hidden.
  LiveChildren(*grid, rows_);
  const std::vector<eng::SceneObject*>& rows = rows_;
  rowPortals_.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    eng::SceneObject* row = rows[i];
    if (i >= portalList.size()) {
      row->SetActive(false);
      continue;
    }
    row->SetActive(true);
    const PortalEntity* p = portalList[i].Get();
    std::string text = "？？？";
    if (p && p->isOn()) {
      const eng::Vec3 at = p->transform().position();
      text = PortalLabel(*p) + "(" + Whole(at.x / w * 100) + "," + Whole(at.y / h * 100) + ")";
    }
    UIProcessing::SetText(row, "Text", text);
    eng::Ref<UI_MiniMap> self(this);
    rowPortals_[i] = portalList[i];
    const int index = static_cast<int>(i);
    // The row's portal is looked up in the view: a click bound this small takes no memory.
    UIEventListener::Get(row)->onClick = [self, index] {
      UI_MiniMap* view = self.Get();
      if (!view || static_cast<std::size_t>(index) >= view->rowPortals_.size()) return;
      const PortalEntity* at = view->rowPortals_[static_cast<std::size_t>(index)].Get();
      if (!at || index == view->portaNowIndex || !at->isOn()) return;
      view->targetPortaIndex = index;
      AudioManager::PlayEffect("点击", false, 1);
    };
  }

  // 5: the list and its button in warp mode only.
  grid->SetActive(isWarp);
  eng::SceneObject* panel = grid->parent();
  eng::Transform* act = panel ? panel->transform.Find("ActBtn") : nullptr;
  if (!act) return;
  act->sceneObject()->SetActive(isWarp);
  eng::Ref<UI_MiniMap> self(this);
  UIEventListener::Get(act)->onClick = [self] {
    UI_MiniMap* view = self.Get();
    if (!view || !view->isWarp) return;
    if (UI_Map* map = view->uiMap.Get()) map->Warp();
  };
}

void UI_MiniMap::UpWarp() {
  UI_Map* map = uiMap.Get();
  const int n = static_cast<int>(portalList.size());
  if (n == 0) {
    if (map) map->UpEfet({}, {}, false);
    return;
  }
  const float s = sclRate;
  // 1: the target in range.
  targetPortaIndex = std::clamp(targetPortaIndex, 0, n - 1);
  // 2: the rows show the target pressed and the current portal's mark.
  if (eng::SceneObject* grid = portalListGrid.Get()) {
    LiveChildren(*grid, rows_);
    const std::vector<eng::SceneObject*>& rows = rows_;
    for (int i = 0; i < n && i < static_cast<int>(rows.size()); ++i) {
      if (auto* button = rows[static_cast<std::size_t>(i)]->Get<ButtonPro>())
        button->SetState(i == targetPortaIndex ? 1 : 0);
      UIProcessing::SetActive(rows[static_cast<std::size_t>(i)], "Icon", i == portaNowIndex);
    }
  }
  // 3: at the current portal the nearest other lit one is picked (a later one only when
  // strictly nearer).
  const PortalEntity* now =
      portaNowIndex >= 0 && portaNowIndex < n ? portalList[static_cast<std::size_t>(portaNowIndex)].Get() : nullptr;
  bool anyOther = false;
  int nearest = -1;
  float nearestDistance = 0;
  for (int i = 0; i < n; ++i) {
    const PortalEntity* p = portalList[static_cast<std::size_t>(i)].Get();
    if (i == portaNowIndex || !p || !p->isOn()) continue;
    anyOther = true;
    const float d = now ? (p->transform().position() - now->transform().position()).Length() : 0;
    if (nearest < 0 || d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  if (targetPortaIndex == portaNowIndex && nearest >= 0) targetPortaIndex = nearest;
  const PortalEntity* target = portalList[static_cast<std::size_t>(targetPortaIndex)].Get();

  // 4: the arrow over the target. The marks' offsets are the view's own units, so they keep
  // their place on any screen: the view's scale on the screen turns them into world units.
  const float k = transform().lossyScale().x;
  if (eng::UiRect* a = arrow.Get())
    a->transform().SetPosition(IconAt(*this, target) + eng::Vec3{(s * kMarkX - kArrowLeft) * k, s * kArrowUp * k, 0});

  // 5: the line, with the view centred between the two portals; one that cannot start zooms out.
  if (!anyOther) {
    if (map) map->UpEfet({}, {}, false);
    return;
  }
  if (targetPortaIndex == portaNowIndex || !target || !now) return;
  const auto centre = [s](eng::Vec3 q) {
    return eng::Vec3{(q.x * 100 - kViewWidth / 2 / s) * s, (q.y * 100 - kViewHeight / 2 / s) * s, q.z * 100 * s};
  };
  targetPos = (centre(target->transform().position()) + centre(now->transform().position())) * 0.5f;
  const eng::Vec3 lift{s * kMarkX * k, s * kLineUp * k, 0};
  const eng::Vec3 start = IconAt(*this, now) + lift, end = IconAt(*this, target) + lift;
  if (map && !map->UpEfet(start, end, true)) {
    const float t = eng::Clock::frameDelta > 0 ? eng::Clock::frameDelta : 1.0f / 60.0f;
    UpZoom(s - t, false);
  }
}
