#pragma once
// A game world with the .NET peer at hand: the interop tests skip when mono or the peer is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/paths.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/support/game_world.hpp"

namespace savetest {

class PeerWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    std::string whyNot;
    exe_ = sample::MonoPeer(whyNot);
    if (exe_.empty()) GTEST_SKIP() << whyNot;
  }
  /// Runs the peer with `args`; a non-zero exit fails the test with its output.
  std::string Run(const std::string& args) {
    std::string out;
    EXPECT_EQ(sample::RunPeer(exe_, args, out), 0) << args << "\n" << out;
    return out;
  }
  static std::string Quoted(const std::filesystem::path& p) { return "'" + eng::Paths::ToUtf8(p) + "'"; }

  std::string exe_;
};

}  // namespace savetest
