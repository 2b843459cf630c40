#include "game/framework/save/run_progress.hpp"

float TalentTreeSaveData::GetTalentData(int id, int) {
  auto it = values.find(id);
  return it == values.end() ? 0.0f : it->second;
}
