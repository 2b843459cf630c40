// The save loop of the kill test (system_save_kill_test.cpp): a game process that writes the
// global save over and over until it is killed.
//
//   system_save_loop DATA_DIR
//
// Loads the global save from DATA_DIR's save folder (which clears what an earlier, killed run
// left there), prints "ready N" with N the save counter it found, waits for a line on stdin,
// then saves forever, each save one count higher (slot 0's fusion count), printing "saved" once
// the first save is done.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/system_save.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: system_save_loop DATA_DIR\n", stderr);
    return 2;
  }
  // Errors still show; the path line of every save would flood the test's output.
  eng::SetLogSink([](eng::LogChannel channel, std::string_view text) {
    if (channel == eng::LogChannel::Error) std::cerr << text << "\n";
  });
  eng::Paths::SetPersistentDataPath(eng::Paths::FromUtf8(argv[1]));
  SystemSave::LoadSystem();
  auto& body = SystemSave::body;
  if (!body->useDic)
    body->useDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SystemSave::UseData>>>();
  std::shared_ptr<SystemSave::UseData>& use = (*body->useDic)[0];
  if (!use) use = std::make_shared<SystemSave::UseData>();
  std::cout << "ready " << use->fusionNum << std::endl;
  std::string go;
  if (!std::getline(std::cin, go)) return 1;
  for (bool first = true;; first = false) {
    ++use->fusionNum;
    if (!SystemSave::SaveSystem()) return 1;
    if (first) std::cout << "saved" << std::endl;
  }
}
