#pragma once
#include "engine/core/name.hpp"

/// The tags the combat step tests on what its rays and sensors meet, interned once, and what a
/// terrain tag says by the words it holds (a "GroundMain" is ground), worked out once per tag.
/// Main thread only.
namespace terrain_tags {

const eng::Name& CharEntity();
const eng::Name& Ground();
const eng::Name& Wall();
const eng::Name& WallSub();  // "Wall_Sub": a wall shots pass
const eng::Name& Platform();
const eng::Name& Floor();

struct Words {
  bool ground = false;    // holds "Ground"
  bool wall = false;      // holds "Wall"
  bool platform = false;  // holds "Platform"
  bool floor = false;     // holds "Floor"
};
Words WordsOf(const eng::Name& tag);

}  // namespace terrain_tags
