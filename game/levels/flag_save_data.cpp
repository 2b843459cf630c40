/*
 * Both calls go straight to the current save body's dictionary, so a stored 0 or negative number
 * reads as unset.
 */
#include "game/levels/flag_save_data.hpp"

bool FlagSaveData::GetFlag(const std::string& flag) {
  const int* v = body->flags.Find(flag);
  return v ? *v > 0 : flag.empty();
}

void FlagSaveData::SetFlag(const std::string& flag, int num) { body->flags.Set(flag, num); }
