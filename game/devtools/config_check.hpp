#pragma once
#include <string>
#include <vector>

/// The content check of the configuration tables: every table loads, every row builds, keys follow
/// their table's rule, the rows the game asks for by fixed id exist, every id one table names in
/// another exists, every text id in use has Chinese and English, and every monster an endless
/// wave can draw and every endless layer names an existing template, and every icon a treasure,
/// treasure-skill or hit-action row names and every sprite the treasure windows load by fixed
/// path exists (the built sprites are listed by hand in their tools). Templates ("Prefabs"),
/// scenes ("Scenes") and "Config/physics_layers" under every content root must read as JSON
/// without a key twice in one object, and every template instance in them must name an
/// existing template. Every room of a tile catalogue and every room under a scene's "Terrain"
/// must have its map picture (painted into the built content).
class ConfigCheck {
 public:
  /// Checks the tables under the current content roots and returns one line per problem (empty
  /// when the content is sound). Reads through `Configs`, so rows it builds stay cached.
  static std::vector<std::string> Run();
};
