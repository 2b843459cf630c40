/*
 * Maps a side to its neighbour field and ties two rooms together through opposite sides.
 */
#include "game/levels/level_graph.hpp"

LevelLinkData::Ref& LevelLinkData::Side(LevelDirEnums dir) {
  switch (dir) {
    case LevelDirEnums::FRONT: return front;
    case LevelDirEnums::TOP: return top;
    case LevelDirEnums::DOWN: return down;
    case LevelDirEnums::BACK: break;
  }
  return back;
}

namespace {
LevelDirEnums Opposite(LevelDirEnums dir) {
  switch (dir) {
    case LevelDirEnums::FRONT: return LevelDirEnums::BACK;
    case LevelDirEnums::TOP: return LevelDirEnums::DOWN;
    case LevelDirEnums::DOWN: return LevelDirEnums::TOP;
    case LevelDirEnums::BACK: break;
  }
  return LevelDirEnums::FRONT;
}
}  // namespace

void LevelLinkData::Link(const std::shared_ptr<LevelLinkData>& a, LevelDirEnums dir,
                         const std::shared_ptr<LevelLinkData>& b) {
  // Only this direction owns; an owning reference back would form a cycle that keeps both rooms
  // alive after the start is dropped.
  a->Side(dir).Set(b, true);
  b->Side(Opposite(dir)).Set(a, false);
}
