/*
 * Derives the endless mode's waves and countdowns from the layer number; NextWave relies on the
 * `maxWave` that NextLayer set.
 */
#include "game/levels/run_time_save_data.hpp"

int RunTimeSaveData::sceneTypeIndex() const { return layerCount - 1 < 60 ? (layerCount - 1) / 10 + 1 : 6; }

void RunTimeSaveData::init() {
  countDown = -1;
  layerCount = 0;
}

void RunTimeSaveData::NextLayer() {
  const int layer = layerCount + 1;
  layerCount = layer;
  nowWave = 0;
  // Layer 9 has 1 wave, 19 has 2 and 31 has 3; boss layers 10 and 20 have 2, and from 30 on 1.
  maxWave = layer >= 30 ? 3 : layer / 10 + 1;
  if (layer % 10 == 0) maxWave = layer <= 20 ? 2 : 1;
  countDown = layer == 1 || layer % 11 == 0 ? 5.0f : 3.0f;
}

void RunTimeSaveData::NextWave() {
  countDown = 30;
  ++nowWave;
  if (nowWave == maxWave) countDown = isBoss() ? 120.0f : 50.0f;
}
