// The fog of war over a map view: a grid of cells, each a raw image of a small texture with a
// texel per world unit (100 map units), shared by both views through the level record's stores.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/windows/ui_mini_map.hpp"

namespace {

// Texels nearer than this many map units to the player clear, fully at 600 units and nearer.
constexpr float kRevealUnits = 2000;
constexpr float kFadeUnits = 1400;
// A texel's alpha changes only by more than this.
constexpr float kMinChange = 0.01f;

// A texel count from a saved size: whole texels, never negative, never absurd.
int Texels(float v) { return std::isfinite(v) && v > 0 ? static_cast<int>(std::min(v, 1e6f)) : 0; }

}  // namespace

void UI_MiniMap::initMask() {
  // 1: built once per scene.
  const LevelSaveData* level = LevelSaveData::body.get();
  const std::string& scene = level ? level->nowScenenName : lastInitNamme;
  if (lastInitNamme == scene) return;
  lastInitNamme = scene;
  eng::UiRect* root = maskRoot.Get();
  if (!root) return;

  // 2: the old cells go back to the pool.
  while (root->transform().childCount() > 0) ObjectPool::Return(root->transform().GetChild(0)->sceneObject());
  maskList.clear();

  // 3-4: rows of up to 5000 units from the lowest room up, cells of up to 5000 across.
  const eng::Color tint = level && level->sceneData && level->sceneData->isBlakMap ? blakcColor : backColor;
  int total = static_cast<int>(maxY - minY) + kCellSide;
  int c = 0, r = 0;
  float y = minY;
  while (total > 0) {
    const int h = std::min(total, kCellSide);
    float x = minPos.x;
    int width = static_cast<int>(maxX - minPos.x);
    while (width > 0) {
      const int w = std::min(width, kCellSide);
      const std::string name = CellName(c, r);
      const int tw = w / static_cast<int>(kTexel), th = h / static_cast<int>(kTexel);
      std::shared_ptr<eng::Texture> texture;
      if (auto* kept = textureDic().Find(name); kept && *kept) texture = *kept;
      if (!texture) {
        // A saved size without its texture: the saved image was missing or unreadable (the
        // restore said which); the cell's fog starts afresh.
        if (const MyVector3* kept = sizeDic().Find(name); kept && Texels(kept->x) > 0 && Texels(kept->y) > 0)
          eng::LogError("UI_MiniMap: the map cell \"" + name + "\" has a size but no texture; its fog starts afresh");
        // Opaque white: the tint of the raw image is the fog's colour. A strip thinner than a
        // texel gets an empty texture, which draws nothing and is never saved.
        texture = std::make_shared<eng::Texture>(tw, th);
        for (int ty = 0; ty < th; ++ty)
          for (int tx = 0; tx < tw; ++tx) texture->SetPixel(tx, ty, eng::Color::White());
        texture->name = name;
        texture->filter = eng::TextureFilter::Bilinear;
        texture->Apply();
        sizeDic().Set(name, MyVector3(static_cast<float>(tw), static_cast<float>(th), 0));
        textureDic().Set(name, texture);
      }
      if (eng::SceneObject* cell = ObjectPool::Instantiate("MapMask", root->sceneObject())) {
        cell->name = name;
        cell->transform.SetLocalScale({1, 1, 1});
        auto* image = cell->Get<eng::UiRawImage>();
        if (auto* rect = cell->Get<eng::UiRect>()) {
          rect->SetSize({static_cast<float>(tw) * kTexel, static_cast<float>(th) * kTexel});
          rect->SetAnchoredPosition({x, y});
        }
        if (image) {
          image->SetTexture(texture);
          image->SetColor(tint);
          maskList.push_back({image, name, {x, y}, false});
        }
      }
      x += static_cast<float>(w);
      width -= w;
      ++c;
    }
    ++r;
    y += static_cast<float>(h);
    total -= h;
  }
}

void UI_MiniMap::UpMask() {
  if (!maskRoot.Get()) return;
  PlayerController* pc = PlayerController::instance();
  const CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player) return;
  const eng::Vec3 world = player->transform().position();
  const eng::Vec2 p{world.x * 100, world.y * 100};
  for (MaskCell& cell : maskList) {
    const MyVector3* size = sizeDic().Find(cell.name);
    if (!size) {
      if (!cell.noKeyLogged) eng::Log("Dic No Key:" + cell.name);
      cell.noKeyLogged = true;
      continue;
    }
    const eng::Vec2 l = cell.at;
    const eng::Vec2 s{size->x * kTexel, size->y * kTexel};
    const eng::Vec2 d = p - l;
    const bool nearX =
        (d.x > 0 && d.x < s.x) || std::fabs(l.x - p.x) <= kRevealUnits || std::fabs(l.x + s.x - p.x) <= kRevealUnits;
    const bool nearY =
        (d.y > 0 && d.y < s.y) || std::fabs(l.y - p.y) <= kRevealUnits || std::fabs(l.y + s.y - p.y) <= kRevealUnits;
    if (!nearX || !nearY) continue;
    auto* kept = textureDic().Find(cell.name);
    eng::Texture* tex = kept ? kept->get() : nullptr;
    if (!tex) continue;
    // A restored stage may have replaced the texture since the cell was made: show the stage's.
    if (eng::UiRawImage* image = cell.image.Get(); image && image->texture().get() != tex) image->SetTexture(*kept);
    // Within the record's size and the texture's own: a decoded texture may differ from its record.
    const int w = std::min(Texels(size->x), tex->width()), h = std::min(Texels(size->y), tex->height());
    if (w <= 0 || h <= 0) continue;
    // Only the texels of the square around the player can change; the rest are left as they are.
    const int tx0 = std::max(0, static_cast<int>(std::floor((p.x - kRevealUnits - l.x) / kTexel)));
    const int tx1 = std::min(w - 1, static_cast<int>(std::ceil((p.x + kRevealUnits - l.x) / kTexel)));
    const int ty0 = std::max(0, static_cast<int>(std::floor((p.y - kRevealUnits - l.y) / kTexel)));
    const int ty1 = std::min(h - 1, static_cast<int>(std::ceil((p.y + kRevealUnits - l.y) / kTexel)));
    bool changed = false;
    for (int tx = tx0; tx <= tx1; ++tx)
      for (int ty = ty0; ty <= ty1; ++ty) {
        const eng::Vec2 q{static_cast<float>(tx) * kTexel + l.x, static_cast<float>(ty) * kTexel + l.y};
        const float dist = (q - p).Length();
        if (!(dist < kRevealUnits)) continue;
        const float a = std::clamp(1 - (kRevealUnits - dist) / kFadeUnits, 0.0f, 1.0f);
        // Texel rows count up from the bottom; the texture's rows run down from its top.
        const int row = tex->height() - 1 - ty;
        eng::Color colour = tex->GetPixel(tx, row);
        if (colour.a > a && std::fabs(colour.a - a) > kMinChange) {
          colour.a = a;
          tex->SetPixel(tx, row, colour);
          changed = true;
        }
      }
    if (changed) tex->Apply();
  }
}
