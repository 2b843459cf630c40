#pragma once
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/save_body.hpp"

/// Story flags of the slot.
class FlagSaveData {
 public:
  /// Flag name → value; the saved form.
  eng::Dictionary<std::string, int> flags;

  static inline const SaveBody<FlagSaveData> body{};

  /// True when the flag exists with a value above 0; a flag that does not exist is true only
  /// for the empty name.
  static bool GetFlag(const std::string& flag);
  /// Stores `num` under `flag`.
  static void SetFlag(const std::string& flag, int num);
};
