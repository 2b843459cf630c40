#pragma once
#include <memory>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/my_vector3.hpp"

/// The stage graph that the level generator grows and the level record keeps: placed rooms
/// (links) on a grid, each over a tile room with its openings. Only the saved fields live here;
/// the generator comes with the levels. Reached as LevelManager::LinkData and so on.

/// The side of an opening.
enum class LevelDirEnums { FRONT = 0, TOP = 1, DOWN = 2, BACK = 3 };

/// One opening of a tile room: its side and its two end points.
class LevelNodeData {
 public:
  LevelDirEnums type = LevelDirEnums::FRONT;
  std::shared_ptr<MyVector3> aPos;
  std::shared_ptr<MyVector3> bPos;
};

/// A tile room: its name, size and openings on each side. Several links may share one.
class LevelTileData {
 public:
  std::string name;
  std::shared_ptr<MyVector3> size;
  eng::List<std::shared_ptr<LevelNodeData>> front, top, down, back;
};

/// One placed room: its tile room, grid cell, neighbours on the four sides (none where there is
/// no neighbour), position data and whether its room is built in the scene. Neighbours point at
/// each other both ways; whoever links two rooms lets one side own the other (`Link`), so the
/// graph is owned along a tree from its start and is freed with it.
class LevelLinkData {
 public:
  using Ref = eng::nrbf::MeshRef<LevelLinkData>;
  std::shared_ptr<LevelTileData> tileData;
  POINT pos;
  Ref front, top, down, back;
  std::shared_ptr<MyVector3> locaPos;
  std::shared_ptr<MyVector3> diff;
  bool isCreate = false;

  /// The neighbour field of side `dir`.
  Ref& Side(LevelDirEnums dir);
  /// Makes `b` the neighbour of `a` on side `dir` and `a` the neighbour of `b` on the opposite
  /// side; `a` owns `b`.
  static void Link(const std::shared_ptr<LevelLinkData>& a, LevelDirEnums dir, const std::shared_ptr<LevelLinkData>& b);
};
