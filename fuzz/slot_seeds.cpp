// Writes slot save seeds for slot_fuzz with our own writer: a full sample slot, one over the
// content pack's rows and a fresh one.
//   slot_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/game/save/slot_test_util.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: slot_seeds DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("slot_full.sav", slottest::Bytes(slottest::MakeSlotSample()));
  write("slot_content.sav", slottest::Bytes(slottest::MakeContentSlot()));
  write("slot_fresh.sav", slottest::Bytes(std::make_shared<SaveManager>()));
  return 0;
}
