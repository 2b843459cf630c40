#include "game/windows/ui_item_extract.hpp"

#include "engine/core/log.hpp"

bool UI_ItemExtract::Open(const std::shared_ptr<TreasuresData>&, int) {
  if (!logged_) eng::Log("UI_ItemExtract: extraction is not available yet");
  logged_ = true;
  return false;
}
