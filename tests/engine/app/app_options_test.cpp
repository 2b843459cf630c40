// The command line: every way of writing it, what is taken and what is refused and why.
#include "engine/app/app_options.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/assets/assets.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using eng::AppOptions;

// Parses like the game does: the argv first, then the start-up checks against the files.
eng::Result<AppOptions> ReadCommandLine(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"ashblade"};
  for (const auto& a : args) argv.push_back(a.c_str());
  auto parsed = eng::ParseAppOptions(static_cast<int>(argv.size()), argv.data());
  if (!parsed || parsed.Value().help) return parsed;
  if (auto checked = eng::CheckAppOptions(parsed.Value()); !checked) return eng::Fail(checked.Error());
  return parsed;
}

class AppOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::MakeTempDir("ashblade-options-");
    script = (dir / "run.txt").string();
    std::ofstream(script) << "@0 down Escape\n";
  }
  void TearDown() override {
    eng::Assets::SetRoots({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string script;
};

TEST_F(AppOptionsTest, TakesOrRefusesEachCommandLine) {
  const std::string folder = dir.string();
  const std::string missing = (dir / "missing.txt").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;                         // part of the refusal; empty when the line is taken
    std::function<void(AppOptions&)> changes;  // from the defaults, when taken
  };
  const Case cases[] = {
      {{}, "", [](AppOptions&) {}},
      {{"--help"}, "", [](AppOptions& o) { o.help = true; }},
      {{"-h"}, "", [](AppOptions& o) { o.help = true; }},
      // Help wins even over a line that would be refused.
      {{"--frames", "x", "--bogus", "--help"}, "", [](AppOptions& o) { o.help = true; }},
      {{"--headless", "--frames", "3", "--seed", "18446744073709551615", "--width", "160", "--height", "120",
        "--verbose", "--data-dir", "saves", "--scene", "TestStage", "--input", script},
       "",
       [&](AppOptions& o) {
         o.headless = o.verbose = true;
         o.frames = 3;
         o.seed = 18446744073709551615ull;
         o.width = 160;
         o.height = 120;
         o.sizeGiven = true;
         o.dataDir = "saves";
         o.scene = "TestStage";
         o.inputScript = script;
       }},
      {{"--screenshot", "shot.png", "--frames", "1", "--width", "16384"},
       "",
       [](AppOptions& o) {
         o.screenshot = "shot.png";
         o.frames = 1;
         o.width = 16384;
         o.sizeGiven = true;
       }},
      {{"--bogus"}, "unknown option --bogus", nullptr},
      {{"--headless", "help"}, "unknown option help", nullptr},
      {{"--frames"}, "--frames needs a value", nullptr},
      {{"--frames", "-1"}, "--frames needs a whole number of 0 or more, not \"-1\"", nullptr},
      {{"--frames", "3x"}, "--frames needs a whole number of 0 or more, not \"3x\"", nullptr},
      {{"--frames", "99999999999"}, "--frames needs a whole number", nullptr},
      {{"--seed", "-1"}, "--seed needs a whole number of 0 or more, not \"-1\"", nullptr},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number", nullptr},
      {{"--width", "0"}, "--width needs 160 to 16384 pixels, not \"0\"", nullptr},
      {{"--width", "159"}, "--width needs 160 to 16384 pixels, not \"159\"", nullptr},
      {{"--width", "16385"}, "--width needs 160 to 16384 pixels", nullptr},
      {{"--height", "119"}, "--height needs 120 to 16384 pixels, not \"119\"", nullptr},
      // An empty value is refused, not taken as the option left out.
      {{"--scene", ""}, "--scene needs a value, not an empty one", nullptr},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one", nullptr},
      {{"--input", ""}, "--input needs a value, not an empty one", nullptr},
      {{"--screenshot", ""}, "--screenshot needs a value, not an empty one", nullptr},
      // A forgotten value must not swallow the next option.
      {{"--scene", "--headless"}, "--scene needs a value before --headless", nullptr},
      // A second use would quietly win over the first.
      {{"--frames", "5", "--frames", "7"}, "--frames is given more than once", nullptr},
      {{"--headless", "--seed", "1", "--headless"}, "--headless is given more than once", nullptr},
      {{"--data-dir", "a", "--scene", "TestStage", "--data-dir", "a"}, "--data-dir is given more than once", nullptr},
      // What the user typed is quoted with its control bytes escaped.
      {{"--frames", "\x1b[2J"}, "not \"\\x1b[2J\"", nullptr},
      {{"--bogus\x07"}, "unknown option --bogus\\x07", nullptr},
      // Options that cannot work together are refused before anything runs.
      {{"--headless", "--screenshot", "shot.png"},
       "--screenshot needs a window, so it cannot go with --headless",
       nullptr},
      {{"--screenshot", "shot.png", "--frames", "0"},
       "--screenshot needs a drawn frame, so it cannot go with --frames 0",
       nullptr},
      // The start-up checks against the files.
      {{"--scene", "Nowhere"}, "--scene: there is no scene \"Nowhere\"; the scenes are: ", nullptr},
      {{"--scene", "../Scenes/TestStage"}, "there is no scene", nullptr},
      {{"--input", folder}, "--input needs a script file, and " + folder + " is a folder", nullptr},
      {{"--input", missing}, "--input: there is no file " + missing, nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += " [" + a + "]";
    SCOPED_TRACE("ashblade" + line);
    auto read = ReadCommandLine(c.args);
    if (!c.error.empty()) {
      ASSERT_FALSE(read);
      EXPECT_NE(read.Error().find(c.error), std::string::npos) << read.Error();
      continue;
    }
    ASSERT_TRUE(read) << read.Error();
    AppOptions expected;
    c.changes(expected);
    EXPECT_EQ(read.Value(), expected);
  }
}

TEST_F(AppOptionsTest, AnUnknownSceneListsTheScenesThereAre) {
  const auto root = dir / "content";
  std::filesystem::create_directories(root / "Scenes" / "Caves");
  std::ofstream(root / "Scenes" / "Title.json") << "{}";
  std::ofstream(root / "Scenes" / "Caves" / "Deep.json") << "{}";
  std::ofstream(root / "Scenes" / "notes.txt") << "not a scene";
  // A second root holding the same scene lists it once.
  std::filesystem::create_directories(dir / "more" / "Scenes");
  std::ofstream(dir / "more" / "Scenes" / "Title.json") << "{}";
  eng::Assets::SetRoots({root, dir / "more"});

  AppOptions options;
  options.scene = "Caves/Deep";
  EXPECT_TRUE(eng::CheckAppOptions(options));
  options.scene = "Tilte";
  auto checked = eng::CheckAppOptions(options);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.Error(), "--scene: there is no scene \"Tilte\"; the scenes are: Caves/Deep, Title");

  eng::Assets::SetRoots({dir / "empty"});
  checked = eng::CheckAppOptions(options);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.Error(), "--scene: there is no scene \"Tilte\", and no scenes at all");
}

// The README shows what --help prints, as an indented block; the two must not drift apart.
TEST(AppUsageTest, TheReadmeShowsWhatHelpPrints) {
  std::ifstream in(ASHBLADE_README);
  ASSERT_TRUE(in) << ASHBLADE_README;
  std::stringstream readme;
  readme << in.rdbuf();
  std::string block;
  std::istringstream usage{std::string(eng::AppUsage())};
  for (std::string line; std::getline(usage, line);) block += (line.empty() ? "" : "    ") + line + "\n";
  EXPECT_NE(readme.str().find(block), std::string::npos) << "README.md should hold, indented:\n" << eng::AppUsage();
  // Every option the usage lists has a row in the README's table as well.
  usage = std::istringstream{std::string(eng::AppUsage())};
  int options = 0;
  for (std::string line; std::getline(usage, line);) {
    std::istringstream words(line);
    for (std::string word; words >> word && word.front() == '-';) {
      if (word.back() == ',') word.pop_back();
      if (word.rfind("--", 0) != 0) continue;
      ++options;
      EXPECT_NE(readme.str().find("| `" + word), std::string::npos) << word << " has no row in README.md";
    }
  }
  EXPECT_GE(options, 10);
}

}  // namespace
