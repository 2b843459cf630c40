// The save loop of the slot kill test (slot_save_kill_test.cpp): a game process that saves slot 0
// through SaveManager::SaveGame over and over until it is killed.
//
//   slot_save_loop DATA_DIR [exit]
//
// Opens DATA_DIR's save folder (which clears what an earlier, killed run left there), prints
// "ready N" with N the save number slot 0 holds (-1 without a file), waits for a line on stdin,
// then saves forever with numbers N + 1, N + 2, ...: save n is a full sample run when n is even
// and a fresh run when odd, marked with n as its game time. Each save prints "start n" before it
// is asked and "end n" once its write is handed back.
//
// With "exit" it saves a full sample run once, then asks a second save (game time 7) behind a
// slow job of the writer, drops the live state, prints "asked" and returns from main at once:
// the writer serialises that save while the program ends and destroys its statics.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/file_tools.hpp"
#include "game/framework/system_save.hpp"
#include "game/save/save_writer.hpp"
#include "tests/game/save/slot_test_util.hpp"

namespace {
void Say(const std::string& line) {
  const std::string text = line + "\n";
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}
}  // namespace

int main(int argc, char** argv) {
  const bool exitAtOnce = argc == 3 && std::string(argv[2]) == "exit";
  if (argc != 2 && !exitAtOnce) {
    std::fputs("usage: slot_save_loop DATA_DIR [exit]\n", stderr);
    return 2;
  }
  eng::SetLogSink([](eng::LogChannel channel, std::string_view text) {
    if (channel == eng::LogChannel::Error) std::cerr << text << "\n";
  });
  eng::Paths::SetPersistentDataPath(eng::Paths::FromUtf8(argv[1]));
  SystemSave::LoadSystem();
  if (exitAtOnce) {
    SaveManager::body = slottest::MakeSlotSample();
    SaveManager::SaveGame(0, nullptr);
    SaveManager::WaitForWrites();
    SaveWriter::Job slow;
    slow.file = SaveManager::saveFilePath() / "slow.bin";
    slow.bytes = {1};
    slow.done = [](bool) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    SaveWriter::Write(std::move(slow));
    SaveManager::body = slottest::MakeSlotSample();
    SaveManager::body->levelSaveData->gameTime = 7;
    SaveManager::SaveGame(0, nullptr);
    SaveManager::body = std::make_shared<SaveManager>();
    Say("asked");
    return 0;
  }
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
