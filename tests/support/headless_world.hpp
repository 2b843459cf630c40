#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/render/null/null_renderer.hpp"

namespace testing_support {

/// A fresh headless world per test: null backends (input and audio put back after the test), an
/// empty active scene, reset clock, the random source seeded, the default asset roots with an
/// empty cache, a temporary save folder, and a log capture. Step it with Frames(n).
class HeadlessWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The random source's seed at the start of every test.
  static constexpr std::uint64_t kTestSeed = 1;

  /// Runs n frames of exactly 1/60 s.
  void Frames(int n, float dt = 1.0f / 60.0f);

  eng::NullRenderer renderer;
  eng::NullEventPump events;
  std::unique_ptr<eng::App> app;
  std::unique_ptr<eng::LogCapture> log;
  std::filesystem::path tempDir;
};

/// A fresh empty folder under the system temp folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace testing_support
