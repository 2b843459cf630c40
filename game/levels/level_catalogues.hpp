#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/levels/level_manager.hpp"

/// The tile catalogues as the driver uses them: parsed once per run, checked once, and the
/// fallback stage built when the search ends without a stage.
namespace level_catalogues {

/// Fresh room records of catalogue `typeName` ("Config/Level/" + typeName), in catalogue order;
/// empty when it cannot be read.
std::vector<std::shared_ptr<LevelTileData>> Rooms(const std::string& typeName);
/// Checks a catalogue once and logs what is wrong: every room with a `Levels` row and a template
/// whose painted "Main(Physics)" map is as wide as its size; start, end and elite rooms; a cap for
/// every opening extent on every side; a buildable fallback. False when the catalogue cannot be
/// read or cannot build the fallback.
bool Check(const std::string& typeName);
/// Builds the fallback stage of `typeName` into the generator state and under "Terrain"; false
/// (logged) when it cannot.
bool BuildFallback(const std::string& typeName);
/// The first opening of a built stage that meets no opening of a neighbour at the same cells.
std::optional<std::string> UnmetOpening(const LevelManager::LinkPtr& start);
/// Forgets parsed and checked catalogues (tests).
void Clear();

}  // namespace level_catalogues
