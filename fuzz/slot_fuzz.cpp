// libFuzzer target for the slot save reader: any input must load as a slot or fail cleanly, a
// slot that loads must take the load's mending and serialise again, and nothing may leak.
#include <cstdint>
#include <span>

#include "engine/core/log.hpp"
#include "game/framework/save/save_manager.hpp"
#include "game/framework/save/serialize_helper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::SetLogSink([](eng::LogChannel, std::string_view) {}), true);
  (void)quiet;
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(std::span<const std::uint8_t>(data, size), &repairs);
  if (read && read.Value()) {
    SaveManager::Repair(*read.Value(), "fuzz");
    (void)SerializeHelper::SerializeToBinary(read.Value());
  }
  return 0;
}
