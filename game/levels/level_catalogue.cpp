// Reading a tile catalogue into room records, and the small facts the rules ask of a room.
#include <string>

#include "game/config/configs.hpp"
#include "game/levels/level_manager.hpp"

namespace {

constexpr float kNoNumber = -2147483648.0f;

// The error names only the coordinate. Callers add the context on the way out: ReadTile puts the
// room's name and side in front, ReadCatalogue the room's index.
eng::Result<float> Coordinate(const JsonData& point, int index) {
  auto value = point.At(index);
  if (!value) return eng::Fail("a corner lacks coordinate " + std::to_string(index));
  auto number = value.Value().ToFloat(kNoNumber);
  if (!number) return eng::Fail("a corner coordinate is no number: " + value.Value().ToString());
  return number.Value();
}

// Reads [x, y] and sets z to 0. Elements after the second are ignored, while a missing one fails
// the corner.
eng::Result<std::shared_ptr<MyVector3>> Corner(const JsonData& opening, int index) {
  auto point = opening.At(index);
  if (!point || !point.Value().IsArray()) return eng::Fail("an opening lacks corner " + std::to_string(index));
  auto x = Coordinate(point.Value(), 0);
  if (!x) return eng::Fail(x.Error());
  auto y = Coordinate(point.Value(), 1);
  if (!y) return eng::Fail(y.Error());
  return std::make_shared<MyVector3>(x.Value(), y.Value(), 0.0f);
}

}  // namespace

eng::Result<std::shared_ptr<LevelNodeData>> LevelManager::ReadNode(const JsonData& json, std::string_view type) {
  if (!json.IsArray()) return eng::Fail("an opening is not [[ax, ay], [bx, by]]");
  auto node = std::make_shared<NodeData>();
  // The position of a name in dirTypes is used as the enum value, so the two orders must stay in
  // step. A type that matches none of the names leaves the node's default direction.
  for (int i = 0; i < 4; ++i)
    if (type == dirTypes[i]) node->type = static_cast<DirEnums>(i);
  // The corners keep their order from the file: the first becomes aPos, the second bPos. Neither
  // is sorted or compared with the other.
  auto a = Corner(json, 0);
  if (!a) return eng::Fail(a.Error());
  auto b = Corner(json, 1);
  if (!b) return eng::Fail(b.Error());
  node->aPos = a.Value();
  node->bPos = b.Value();
  return node;
}

// The first broken part rejects the whole room, so a returned tile has a name, both sizes and
// fully read openings. The name is read before the other checks because their messages quote it.
eng::Result<std::shared_ptr<LevelTileData>> LevelManager::ReadTile(const JsonData& json) {
  if (!json.IsObject()) return eng::Fail("a room is not a JSON object");
  auto name = json.Member("name");
  auto size = json.Member("size");
  auto pos = json.Member("pos");
  if (!name || name.Value().IsNull()) return eng::Fail("a room lacks \"name\"");
  const std::string roomName = name.Value().ToString();
  if (!size || !size.Value().IsArray()) return eng::Fail("room \"" + roomName + "\" lacks \"size\" [w, h]");
  if (!pos || !pos.Value().IsObject()) return eng::Fail("room \"" + roomName + "\" lacks \"pos\"");
  auto tile = std::make_shared<TileData>();
  tile->name = roomName;
  tile->size = std::make_shared<MyVector3>();
  for (int axis = 0; axis < 2; ++axis) {
    auto element = size.Value().At(axis);
    if (!element) return eng::Fail("room \"" + roomName + "\" has a broken \"size\"");
    // Sizes are read as integers and stored as floats in the vector's x and y: [12, 8] gives x =
    // 12 and y = 8.
    auto cells = element.Value().toInt();
    if (!cells) return eng::Fail("room \"" + roomName + "\" has a broken \"size\"");
    (axis == 0 ? tile->size->x : tile->size->y) = static_cast<float>(cells.Value());
  }
  for (int i = 0; i < 4; ++i) {
    auto side = pos.Value().Member(dirTypes[i]);
    // A side that is absent or null has no openings, which is valid; any other value that is not a
    // list is an error.
    if (!side || side.Value().IsNull()) continue;
    if (!side.Value().IsArray()) return eng::Fail("room \"" + roomName + "\": " + dirTypes[i] + " is not a list");
    // The index follows dirTypes: 0 front, 1 top, 2 down, 3 back. Reordering that table would file
    // openings under the wrong side.
    auto& list = i == 0 ? tile->front : i == 1 ? tile->top : i == 2 ? tile->down : tile->back;
    for (int n = 0; n < side.Value().Count(); ++n) {
      auto node = ReadNode(side.Value().At(n).Value(), dirTypes[i]);
      if (!node) return eng::Fail("room \"" + roomName + "\" " + dirTypes[i] + ": " + node.Error());
      list.Add(node.Value());
    }
  }
  return tile;
}

// All or nothing: one bad room fails the whole catalogue, and no partial list is returned. An
// empty array succeeds with no rooms, and the result keeps the file's order.
eng::Result<std::vector<std::shared_ptr<LevelTileData>>> LevelManager::ReadCatalogue(const JsonData& json) {
  if (!json.IsArray()) return eng::Fail("the catalogue is not a JSON array of rooms");
  std::vector<std::shared_ptr<TileData>> rooms;
  rooms.reserve(static_cast<std::size_t>(json.Count()));
  for (int i = 0; i < json.Count(); ++i) {
    auto tile = ReadTile(json.At(i).Value());
    if (!tile) return eng::Fail("room " + std::to_string(i) + ": " + tile.Error());
    rooms.push_back(tile.Value());
  }
  return rooms;
}

std::shared_ptr<const CFGName::Levels> LevelManager::data(const TileData& tile) {
  // The room's catalogue name is the key into the levels table, so both have to spell it the same
  // way.
  return Configs::levels.Item(tile.name);
}

int LevelManager::dirCount(const TileData& tile) {
  // Counts sides that have openings, not the openings: two at the front and one on top give 2.
  return !tile.front.empty() + !tile.top.empty() + !tile.down.empty() + !tile.back.empty();
}

// Returns a reference into the tile, valid only while the tile lives.
const eng::List<std::shared_ptr<LevelNodeData>>& LevelManager::Nodes(const TileData& tile, DirEnums dir) {
  switch (dir) {
    case DirEnums::FRONT: return tile.front;
    case DirEnums::TOP: return tile.top;
    case DirEnums::DOWN: return tile.down;
    // Back shares the return after the switch, so a value outside the enum is also answered with
    // the back list.
    case DirEnums::BACK: break;
  }
  return tile.back;
}

// Applying this twice gives the direction back, so a front opening pairs with a back one and a top
// with a down.
LevelDirEnums LevelManager::Opposite(DirEnums dir) {
  switch (dir) {
    case DirEnums::FRONT: return DirEnums::BACK;
    case DirEnums::TOP: return DirEnums::DOWN;
    case DirEnums::DOWN: return DirEnums::TOP;
    case DirEnums::BACK: break;
  }
  return DirEnums::FRONT;
}

// One grid step with y growing upward: from (2, 3), TOP leads to (2, 4). The step of the opposite
// direction returns to the start.
POINT LevelManager::Step(DirEnums dir) {
  switch (dir) {
    case DirEnums::FRONT: return {1, 0};
    case DirEnums::TOP: return {0, 1};
    case DirEnums::DOWN: return {0, -1};
    case DirEnums::BACK: break;
  }
  return {-1, 0};
}
