#pragma once

namespace eng {
class SceneObject;
}

/// The ground a generated room draws below its floor (its child "GroundFill", not solid), so
/// the screen under the lowest floors shows ground rather than nothing.
namespace ground_fill {

/// Clears the fill cells of every room under `terrain` that lie inside another room's measured
/// area, so no fill covers a room below or beside it.
void Trim(const eng::SceneObject& terrain);

}  // namespace ground_fill
