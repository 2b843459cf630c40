#pragma once
#include "engine/core/name.hpp"

/// The tags the combat step tests on what its rays and sensors meet, interned once, and what a
/// terrain tag says by the words it holds (a "GroundMain" is ground), worked out once per tag.
/// Main thread only.
namespace terrain_tags {

const eng::Name& CharEntity();
const eng::Name& Ground();

struct Words {
  bool ground = false;    // holds "Ground"
  bool wall = false;      // holds "Wall"
  bool platform = false;  // holds "Platform"
};
Words WordsOf(const eng::Name& tag);

}  // namespace terrain_tags
