// Writes the maps' pictures into the built content folder: one picture of every room the maps
// can show, painted from the room's tile maps, and the maps' own sprites (background layers,
// icons, the player marker, the warp arrow, rings and line).
//
// Rooms are those of every tile catalogue (Config/Level), the endless mode's layers
// (Config/EndlessLevel) and the rooms under "Terrain" in every scene. A room "Forest_Hall" is written as
// "Image/Level/MiniMap/Forest/Forest_Hall": the folder is the name cut before its first "_". Each cell of the room's
// measured map (its "Main(Physics)" maps) is 8 pixels, at 8 pixels a unit, so the picture's native size is the room's
// world size times 100: the map's units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/json_text.hpp"
#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace tools::sdf;
using namespace tools::palette;

constexpr int kCellPixels = 8;
const char* const kRoomMeta = R"({"pixelsPerUnit": 8, "pivot": [0, 0]})";

struct Cell {
  int x = 0, y = 0;
  bool operator<(const Cell& o) const { return x < o.x || (x == o.x && y < o.y); }
};

enum class Kind { Ground, Platform };

struct Room {
  std::string name;
  std::map<Cell, Kind> cells;  // in the room's own cells
  int minX = 0, minY = 0, width = 0, height = 0;
};

bool ReadJson(const fs::path& file, Json& out) {
  auto bytes = eng::ReadFileBytes(file);
  if (!bytes) return false;
  auto parsed = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!parsed) {
    std::fprintf(stderr, "minimap-art: %s: %s\n", file.string().c_str(), parsed.Error().c_str());
    return false;
  }
  out = std::move(parsed.Value());
  return true;
}

const Json* Child(const Json& node, const std::string& name) {
  if (!node.contains("children") || !node["children"].is_array()) return nullptr;
  for (const Json& c : node["children"])
    if (c.contains("name") && c["name"] == name) return &c;
  return nullptr;
}

const Json* TileMapFields(const Json& node) {
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (const Json& c : node["components"])
    if (c.value("type", "") == "TileMap") return c.contains("fields") ? &c["fields"] : nullptr;
  return nullptr;
}

// The painted cells of a TileMap's fields, as the engine reads its rows.
std::set<Cell> Painted(const Json& fields) {
  std::set<Cell> out;
  int ox = 0, oy = 0;
  if (fields.contains("origin") && fields["origin"].is_array() && fields["origin"].size() == 2) {
    ox = fields["origin"][0].get<int>();
    oy = fields["origin"][1].get<int>();
  }
  if (!fields.contains("rows") || !fields.contains("palette")) return out;
  const Json& rows = fields["rows"];
  const Json& palette = fields["palette"];
  const int h = static_cast<int>(rows.size());
  for (int r = 0; r < h; ++r) {
    const std::string row = rows[static_cast<std::size_t>(r)].get<std::string>();
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const char ch = row[static_cast<std::size_t>(c)];
      if (ch != '.' && ch != ' ' && palette.contains(std::string(1, ch))) out.insert({ox + c, oy + h - 1 - r});
    }
  }
  return out;
}

// The generator's measure of a map: from its lowest painted cell up to, not including, the map's
// size in each axis.
bool Measure(const std::set<Cell>& cells, Cell& min, Cell& size) {
  if (cells.empty()) return false;
  int x0 = cells.begin()->x, y0 = cells.begin()->y, x1 = x0, y1 = y0;
  for (const Cell& c : cells) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  const int sx = x1 - x0 + 1, sy = y1 - y0 + 1;
  bool any = false;
  int mx = 0, my = 0, nx = 0, ny = 0;
  for (const Cell& c : cells) {
    if (c.x >= sx || c.y >= sy) continue;
    if (!any) mx = nx = c.x, my = ny = c.y;
    any = true;
    mx = std::min(mx, c.x), my = std::min(my, c.y), nx = std::max(nx, c.x), ny = std::max(ny, c.y);
  }
  if (!any) return false;
  min = {mx, my};
  size = {nx - mx + 1, ny - my + 1};
  return true;
}

// A room from its object node; false when it has no measurable "Main(Physics)" map.
bool ReadRoom(const Json& node, Room& room) {
  room.name = node.value("name", "");
  const Json* physics = Child(node, "Main(Physics)");
  if (room.name.empty() || !physics) return false;
  const Json* main = Child(*physics, "MainTile");
  const Json* mainFields = main ? TileMapFields(*main) : nullptr;
  if (!mainFields) return false;
  const std::set<Cell> ground = Painted(*mainFields);
  Cell min, size;
  if (!Measure(ground, min, size)) return false;
  if (const Json* sub = Child(*physics, "SubMainTile"); sub && TileMapFields(*sub)) {
    Cell subMin, subSize;
    if (Measure(Painted(*TileMapFields(*sub)), subMin, subSize))
      size = {std::max(size.x, subSize.x + subMin.x), std::max(size.y, subSize.y + subMin.y - min.y)};
  }
  room.minX = min.x;
  room.minY = min.y;
  room.width = size.x;
  room.height = size.y;
  for (const Cell& c : ground) room.cells[c] = Kind::Ground;
  for (const char* layer : {"WallTile", "SubMainTile"})
    if (const Json* o = Child(*physics, layer); o && TileMapFields(*o))
      for (const Cell& c : Painted(*TileMapFields(*o))) room.cells[c] = Kind::Ground;
  if (const Json* o = Child(*physics, "PlatformTile"); o && TileMapFields(*o))
    for (const Cell& c : Painted(*TileMapFields(*o)))
      if (!room.cells.count(c)) room.cells[c] = Kind::Platform;
  return true;
}

bool Solid(const Room& room, int x, int y) {
  auto it = room.cells.find({x, y});
  return it != room.cells.end() && it->second == Kind::Ground;
}

// Air inside the room a pale wash, rock a deep fill, rock that faces air a bright edge on the
// sides it faces, platforms a bright plank.
eng::RgbaImage PaintRoom(const Room& room) {
  eng::RgbaImage img;
  img.width = room.width * kCellPixels;
  img.height = room.height * kCellPixels;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  auto put = [&](int px, int py, tools::Rgba c) {
    const std::size_t at = (static_cast<std::size_t>(py) * img.width + px) * 4;
    img.pixels[at] = static_cast<std::uint8_t>(c.r);
    img.pixels[at + 1] = static_cast<std::uint8_t>(c.g);
    img.pixels[at + 2] = static_cast<std::uint8_t>(c.b);
    img.pixels[at + 3] = static_cast<std::uint8_t>(c.a);
  };
  const tools::Rgba air{168, 190, 236, 120}, rock{92, 110, 160, 235}, edge{232, 240, 255, 255},
      plank{246, 214, 140, 255};
  for (int cy = 0; cy < room.height; ++cy)
    for (int cx = 0; cx < room.width; ++cx) {
      const int x = room.minX + cx, y = room.minY + cy;
      auto it = room.cells.find({x, y});
      const int left = cx * kCellPixels, top = (room.height - 1 - cy) * kCellPixels;
      for (int py = 0; py < kCellPixels; ++py)
        for (int px = 0; px < kCellPixels; ++px) {
          tools::Rgba c = air;
          if (it != room.cells.end() && it->second == Kind::Ground) {
            // py runs down the cell: 0 is its top edge.
            const bool atEdge = (py < 2 && !Solid(room, x, y + 1)) ||
                                (py >= kCellPixels - 2 && !Solid(room, x, y - 1)) ||
                                (px < 2 && !Solid(room, x - 1, y)) || (px >= kCellPixels - 2 && !Solid(room, x + 1, y));
            c = atEdge ? edge : rock;
          } else if (it != room.cells.end() && py < 3) {
            c = plank;
          }
          put(left + px, top + py, c);
        }
    }
  return img;
}

std::string Group(const std::string& name) {
  std::string g = name;
  std::replace(g.begin(), g.end(), '\\', '/');
  const auto cut = g.find('_');
  return cut == std::string::npos ? g : g.substr(0, cut);
}

// Every room the maps can show: the catalogues' rooms, then the rooms under each scene's
// "Terrain". A name seen twice is painted once (the test stages share their room).
std::vector<Room> Rooms(const fs::path& assets) {
  std::vector<Room> rooms;
  std::set<std::string> seen;
  auto add = [&](const Json& node, const std::string& where) {
    Room room;
    if (!ReadRoom(node, room)) {
      std::fprintf(stderr, "minimap-art: %s: the room \"%s\" has no measurable \"Main(Physics)/MainTile\"\n",
                   where.c_str(), node.value("name", "").c_str());
      return;
    }
    if (seen.insert(room.name).second) rooms.push_back(std::move(room));
  };
  std::error_code ec;
  std::vector<fs::path> catalogues, scenes;
  for (const auto& e : fs::directory_iterator(assets / "Config" / "Level", ec))
    if (e.path().extension() == ".json") catalogues.push_back(e.path());
  for (const auto& e : fs::directory_iterator(assets / "Scenes", ec))
    if (e.path().extension() == ".json") scenes.push_back(e.path());
  std::sort(catalogues.begin(), catalogues.end());
  std::sort(scenes.begin(), scenes.end());
  for (const fs::path& file : catalogues) {
    Json catalogue;
    if (!ReadJson(file, catalogue) || !catalogue.is_array()) continue;
    for (const Json& entry : catalogue) {
      const std::string name = entry.value("name", "");
      const fs::path templ = assets / "Prefabs" / "Levels" / file.stem() / (name + ".json");
      Json node;
      if (ReadJson(templ, node)) add(node, templ.string());
    }
  }
  // The endless mode's layers, which take the place of a stage's rooms under "Terrain".
  Json endless;
  if (ReadJson(assets / "Config" / "EndlessLevel.json", endless) && endless.is_object())
    for (const auto& [key, row] : endless.items()) {
      const std::string name = row.is_object() ? row.value("templateName", "") : "";
      const fs::path templ = assets / "Prefabs" / "Levels" / (name + ".json");
      Json node;
      if (!name.empty() && ReadJson(templ, node)) add(node, templ.string());
    }
  for (const fs::path& file : scenes) {
    Json scene;
    if (!ReadJson(file, scene) || !scene.contains("objects")) continue;
    for (const Json& o : scene["objects"])
      if (o.value("name", "") == "Terrain" && o.contains("children"))
        for (const Json& r : o["children"]) add(r, file.string());
  }
  return rooms;
}

const char* const kUiMeta = R"({"pixelsPerUnit": 100})";

// A map background layer: one grey, which the map tints; it is stretched over the whole layer,
// so it carries no pattern.
Picture Backdrop(float shade) {
  Picture p(8, 8);
  p.Layer(RoundRect(-1, -1, 9, 9, 0), Flat({shade, shade, shade, 1}));
  return p;
}

Picture PortalIcon() {
  Picture p(64, 64);
  p.Layer(Circle(32, 32, 29), Flat(kInk));
  p.Layer(Circle(32, 32, 26), Vertical(Hex(0x7FD3FF), Hex(0x2C6FD6), 6, 58));
  p.Layer(Band(Circle(32, 32, 18), 0, 4), Flat(Hex(0xE6F6FF)));
  p.Layer(Circle(32, 32, 6), Flat(Hex(0xE6F6FF)));
  return p;
}

// A chest seen from the front, its trim by rank: bronze, silver, gold; open, its lid thrown back
// and its inside glowing.
Picture ChestIcon(int n, bool open) {
  const Colour trims[3] = {Hex(0xC07A3A), Hex(0xC8D4E8), Hex(0xF2C84B)};
  const Colour trim = trims[std::clamp(n, 1, 3) - 1];
  Picture p(80, 64);
  const Sdf body = RoundRect(8, 30, 72, 60, 4);
  p.Layer(Grow(body, 3), Flat(kInk));
  p.Layer(body, Vertical(Hex(0x8A5A2E), Hex(0x5A3618), 30, 60));
  if (open) {
    p.Layer(Grow(RoundRect(10, 6, 70, 22, 5), 3), Flat(kInk));
    p.Layer(RoundRect(10, 6, 70, 22, 5), Vertical(Hex(0x9A6A3A), Hex(0x6A4220), 6, 22));
    p.Layer(RoundRect(14, 24, 66, 34, 2), Flat(Hex(0xFFF1A8)));
  } else {
    p.Layer(Grow(RoundRect(8, 14, 72, 32, 8), 3), Flat(kInk));
    p.Layer(RoundRect(8, 14, 72, 32, 8), Vertical(Hex(0x9A6A3A), Hex(0x6A4220), 14, 32));
  }
  p.Layer(RoundRect(8, 36, 72, 40, 1), Flat(trim));
  p.Layer(RoundRect(34, 32, 46, 46, 2), Flat(trim));
  return p;
}

Picture BossIcon() {
  Picture p(64, 64);
  const Sdf skull = Union(Circle(32, 28, 20), RoundRect(20, 36, 44, 54, 5));
  p.Layer(Grow(skull, 3), Flat(kInk));
  p.Layer(skull, Vertical(Hex(0xF4EFE4), Hex(0xC9BFAE), 8, 54));
  p.Layer(Union(Circle(24, 30, 6), Circle(40, 30, 6)), Flat(kRedDark));
  p.Layer(Union(RoundRect(26, 46, 29, 54, 1), RoundRect(35, 46, 38, 54, 1)), Flat(kInk));
  return p;
}

// The player: a red-scarfed chevron pointing right (the map mirrors it to face left).
Picture PlayerMarker() {
  Picture p(64, 64);
  const Sdf arrow = Polygon({{10, 8}, {58, 32}, {10, 56}, {22, 32}});
  p.Layer(Grow(arrow, 3), Flat(kWhite));
  p.Layer(arrow, Vertical(Hex(0xFF6A5A), kRed, 8, 56));
  return p;
}

// The warp target: a gold arrow pointing down.
Picture TargetArrow() {
  Picture p(64, 64);
  const Sdf arrow = Polygon({{8, 10}, {56, 10}, {32, 56}});
  p.Layer(Grow(arrow, 3), Flat(kInk));
  p.Layer(arrow, Vertical(Hex(0xFFE9A8), kGold, 10, 56));
  return p;
}

Picture WarpRing(Colour c) {
  Picture p(64, 64);
  p.Layer(Band(Circle(32, 32, 30), 0, 5), Flat(c));
  p.Layer(Band(Circle(32, 32, 20), 0, 3), Flat(Alpha(c, 0.6f)));
  return p;
}

// One tile of the warp line: a chevron pointing down its length (the line runs from the target
// to the current portal, so down points at the target), repeated and scrolled.
Picture LineTile() {
  Picture p(32, 32);
  p.Layer(RoundRect(10, 0, 22, 32, 0), Flat({0.55f, 0.85f, 1, 0.35f}));
  p.Layer(Union(Segment(6, 10, 16, 22, 3.5f), Segment(16, 22, 26, 10, 3.5f)), Flat(Hex(0xE6F6FF)));
  return p;
}

// The corner map's frame: a dark rim with gold trim around a clear middle.
Picture Frame(int w, int h) {
  Picture p(w, h);
  const Sdf outer = RoundRect(1, 1, p.w() - 1, p.h() - 1, 10);
  p.Layer(Minus(outer, RoundRect(7, 7, p.w() - 7, p.h() - 7, 5)), Flat(Alpha(kNightDeep, 0.95f)));
  p.Layer(Band(outer, 0, 2.5f), Flat(kGold));
  p.Layer(Band(RoundRect(7, 7, p.w() - 7, p.h() - 7, 5), -1.5f, 0), Flat(Alpha(kGoldDark, 0.8f)));
  return p;
}

// The map window's panel: a night-blue body in a gold rim, without a header band, so it
// stretches over any screen.
Picture Panel(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, p.w() - 2, p.h() - 2, 22);
  p.Layer(body, Vertical(kNight, kNightDeep, 0, p.h()));
  p.Layer(Band(body, 0, 4), Flat(kGold));
  p.Layer(Band(body, 7, 9), Flat(Alpha(kGoldDark, 0.7f)));
  return p;
}

}  // namespace

namespace {

int PaintAll(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimap-art CONTENT_DIR ASSETS_DIR\n");
    return 2;
  }
  const fs::path root(argv[1]), assets(argv[2]);
  bool ok = true;
  const std::vector<Room> rooms = Rooms(assets);
  for (const Room& room : rooms)
    ok &= tools::WriteSprite(root, "Image/Level/MiniMap/" + Group(room.name) + "/" + room.name, PaintRoom(room),
                             kRoomMeta);
  ok &= Backdrop(1).Write(root, "Image/UI/Map/Back", kUiMeta);
  ok &= Backdrop(0.45f).Write(root, "Image/UI/Map/Black", kUiMeta);
  ok &= PortalIcon().Write(root, "Image/UI/Map/Portal", kUiMeta);
  for (int n = 1; n <= 3; ++n) {
    ok &= ChestIcon(n, false).Write(root, "Image/UI/Map/Chest_" + std::to_string(n), kUiMeta);
    ok &= ChestIcon(n, true).Write(root, "Image/UI/Map/Chest_" + std::to_string(n) + "_Open", kUiMeta);
  }
  ok &= BossIcon().Write(root, "Image/UI/Map/Boss", kUiMeta);
  ok &= PlayerMarker().Write(root, "Image/UI/Map/Player", kUiMeta);
  ok &= TargetArrow().Write(root, "Image/UI/Map/Arrow", kUiMeta);
  ok &= WarpRing(Hex(0xFFE9A8)).Write(root, "Image/UI/Map/TargetRing", kUiMeta);
  ok &= WarpRing(Hex(0x9FE3FF)).Write(root, "Image/UI/Map/HereRing", kUiMeta);
  ok &= LineTile().Write(root, "Image/UI/Map/Line", kUiMeta);
  ok &= Frame(420, 212).Write(root, "Image/UI/Map/Frame", kUiMeta);
  ok &= Panel(1240, 700).Write(root, "Image/UI/Map/Panel", kUiMeta);
  if (!ok || rooms.empty()) {
    std::fprintf(stderr, "minimap-art: could not write every picture into %s\n", root.string().c_str());
    return 1;
  }
  std::printf("minimap-art: %zu room pictures and the maps' sprites in %s\n", rooms.size(), root.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A room file of the wrong shape (a row that is not text, say) stops the build with its reason.
  try {
    return PaintAll(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minimap-art: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "minimap-art: an unknown failure\n");
  }
  return 1;
}
