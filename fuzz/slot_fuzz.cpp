// libFuzzer target for the slot save reader: any input must load as a slot or fail cleanly, a
// slot that loads must take the load's mending and serialise again, and nothing may leak. Where
// the direct read takes the input, the generic read must give the same slot, unmended. The
// built content's template-name map is loaded first, so the mending judges the slot's names
// against the content pack as a load in play does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/save/save_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    auto map = eng::Assets::Load<eng::BinaryAsset>("library");
    if (!map) {
      std::fputs("slot_fuzz: the built content has no library.data\n", stderr);
      std::abort();
    }
    auto names = eng::nrbf::Deserialize<eng::Dictionary<std::string, std::string>>(map->bytes);
    if (!names || !names.Value()) {
      std::fputs("slot_fuzz: library.data is no template-name map\n", stderr);
      std::abort();
    }
    ObjectPool::nameDic = std::move(*names.Value());
    eng::SetLogSink([](eng::LogChannel, std::string_view) {});
    return true;
  }();
  (void)ready;
  const std::span<const std::uint8_t> bytes(data, size);
  eng::nrbf::Repairs repairs;
  auto read = eng::nrbf::DeserializeGeneric<SaveManager>(bytes, &repairs);
  if (auto direct = eng::nrbf::DeserializeDirect<SaveManager>(bytes)) {
    if (!read || !repairs.empty() || (*direct == nullptr) != (read.Value() == nullptr) ||
        (*direct && SerializeHelper::SerializeToBinary(*direct) != SerializeHelper::SerializeToBinary(read.Value()))) {
      std::fprintf(stderr, "the direct read of a slot differs from the generic read\n");
      std::abort();
    }
  }
  if (read && read.Value()) {
    SaveManager::Repair(*read.Value(), "fuzz");
    (void)SerializeHelper::SerializeToBinary(read.Value());
  }
  return 0;
}
