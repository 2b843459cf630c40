#pragma once
#include <vector>

namespace eng {
class Transform;
}

namespace UIHelper {

/// Moves a key-driven selection among a window's buttons. The caller draws the selection.
class FindButton {
 public:
  /// Reads this frame's direction keys (the move keys and the arrow keys, down this frame) and
  /// returns the button lying next in that direction from the selected one, wrapping around at
  /// the edge; its index goes into `targetIndex` (it may be the same button). Null when no
  /// allowed direction key went down, `targetIndex` is not an index of `posList`, or the
  /// selected node is null.
  ///   dirType    0 up and down, 1 left and right, 2 both; any other value moves nothing
  ///   passIndex  never chosen as a neighbour (the wrap-around may still choose it); -1 none
  ///   isFindNear score by forward distance + 1.5 × sideways distance, else by straight distance
  /// A neighbour must lie beyond the selected position plus one step of 10 canvas units.
  /// Null entries are never chosen.
  static eng::Transform* Find(const std::vector<eng::Transform*>& posList, int& targetIndex, int dirType, int passIndex,
                              bool isFindNear);
};

}  // namespace UIHelper
