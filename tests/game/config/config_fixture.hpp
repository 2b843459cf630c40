#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.hpp"
#include "game/config/configs.hpp"

// A throw-away content root: tests write the documents they need, and every table is read
// afresh from it.
class ConfigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("ashblade_config_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    eng::Assets::SetRoots({root_});
    Configs::Clear();
  }

  void TearDown() override {
    Configs::Clear();
    eng::Assets::SetRoots({});
    std::filesystem::remove_all(root_);
  }

  // Writes `text` as the asset "path" (for example "Config/Text") with the ".json" extension.
  void Write(const std::string& path, const std::string& text) {
    auto file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    eng::Assets::ClearCache();
  }

  std::filesystem::path root_;
};
