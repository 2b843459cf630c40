// The save loop of the slot kill test (slot_save_kill_test.cpp): a game process that saves slot 0
// through SaveManager::SaveGame over and over until it is killed.
//
//   slot_save_loop DATA_DIR
//
// Opens DATA_DIR's save folder (which clears what an earlier, killed run left there), prints
// "ready N" with N the save number slot 0 holds (-1 without a file), waits for a line on stdin,
// then saves forever with numbers N + 1, N + 2, ...: save n is a full sample run when n is even
// and a fresh run when odd, marked with n as its game time. Each save prints "start n" before it
// is asked and "end n" once its write is handed back.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/file_tools.hpp"
#include "game/framework/system_save.hpp"
#include "tests/game/save/slot_test_util.hpp"

namespace {
void Say(const std::string& line) {
  const std::string text = line + "\n";
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: slot_save_loop DATA_DIR\n", stderr);
    return 2;
  }
  eng::SetLogSink([](eng::LogChannel channel, std::string_view text) {
    if (channel == eng::LogChannel::Error) std::cerr << text << "\n";
  });
  eng::Paths::SetPersistentDataPath(eng::Paths::FromUtf8(argv[1]));
  SystemSave::LoadSystem();
  int n = -1;
  auto bytes = FileTools::ReadFile(SaveManager::saveFilePath(), SaveManager::FileName(0));
  if (bytes && bytes.Value()) {
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(*bytes.Value());
    if (!read || !read.Value()) return 1;
    n = static_cast<int>(read.Value()->levelSaveData->gameTime);
  }
  Say("ready " + std::to_string(n));
  std::string go;
  if (!std::getline(std::cin, go)) return 1;
  for (;;) {
    ++n;
    SaveManager::body = n % 2 == 0 ? slottest::MakeSlotSample() : std::make_shared<SaveManager>();
    SaveManager::body->levelSaveData->gameTime = static_cast<float>(n);
    Say("start " + std::to_string(n));
    bool ended = false;
    SaveManager::SaveGame(0, [&] { ended = true; });
    SaveManager::WaitForWrites();
    CallBackManager::FixedUpdate();
    if (!ended) return 1;
    Say("end " + std::to_string(n));
  }
}
