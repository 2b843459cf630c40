/*
 * Checks how single fields are read from a table row and how a whole table is loaded by folder and
 * name. The field readers never report an error to the caller: a float read falls back to the
 * caller's default, a string read to empty text. Loading does report one, with a kind that
 * separates an absent asset from text that does not parse.
 */
#include "game/config/data_base.hpp"

#include <gtest/gtest.h>

#include "config_fixture.hpp"
#include "engine/core/log.hpp"

namespace {

// One member for each JSON kind, plus texts that are empty, non-numeric, or a number padded with
// spaces, so one row covers the good and the failing reads.
const char* kRow = R"({"num": 2.5, "int": 7, "empty": "", "word": "x", "null": null, "obj": {}, "arr": [1],
                       "flag": true, "numText": " 3 "})";

TEST(DataBase, GetFloatFallsBackToTheDefaultOnAnyFailure) {
  JsonData row = JsonData::Parse(kRow).Value();
  const std::pair<const char*, float> cases[] = {
      {"num", 2.5f},  {"int", 7.0f},  {"numText", 3.0f}, {"empty", 0.0f},  // the empty text is 0, not the default
      {"word", 9.0f}, {"null", 9.0f}, {"obj", 9.0f},     {"arr", 9.0f},   {"flag", 9.0f}, {"missing", 9.0f},
  };
  eng::LogCapture log;
  for (const auto& [key, expected] : cases) EXPECT_EQ(DataBase::GetFloat(row, key, 9), expected) << key;
  EXPECT_EQ(log.Count("Not numbers"), 2);  // the object and the array
  // With an array or a default-built handle there is no member to look up, and the default 9 still
  // comes back.
  EXPECT_EQ(DataBase::GetFloat(JsonData::Parse("[1]").Value(), "num", 9), 9.0f);
  EXPECT_EQ(DataBase::GetFloat(JsonData(), "num", 9), 9.0f);
}

TEST(DataBase, GetStringGivesTheValueTextOrEmpty) {
  JsonData row = JsonData::Parse(kRow).Value();
  EXPECT_EQ(DataBase::GetString(row, "int"), "7");
  EXPECT_EQ(DataBase::GetString(row, "obj"), "JsonData object");
  EXPECT_EQ(DataBase::GetString(row, "flag"), "True");
  EXPECT_EQ(DataBase::GetString(row, "null"), "");
  EXPECT_EQ(DataBase::GetString(row, "missing"), "");
  EXPECT_EQ(DataBase::GetString(JsonData::Parse("[1]").Value(), "int"), "");
  EXPECT_EQ(DataBase::GetString(JsonData(), "int"), "");
}

using DataBaseFiles = ConfigFixture;

TEST_F(DataBaseFiles, GetJsonParsesTheAssetOrFails) {
  Write("Config/Level/Tile_Test", R"([{"name": "A"}])");
  auto doc = DataBase::GetJson("Config/Level", "Tile_Test");
  ASSERT_TRUE(doc.Ok());
  EXPECT_TRUE(doc.Value().IsArray());
  auto missing = DataBase::GetJson("Config", "Nothing");
  EXPECT_EQ(missing.Error().kind, JsonErrorKind::MissingAsset);
  EXPECT_EQ(missing.Error().message, "no text asset \"Config/Nothing\"");
  // The asset exists but holds no text, so it fails in parsing and not as a missing asset.
  Write("Config/Empty", "");
  EXPECT_EQ(DataBase::GetJson("Config", "Empty").Error().kind, JsonErrorKind::Parse);
  EXPECT_FALSE(DataBase::GetJson("Config", "../../etc/passwd").Ok());
}

}  // namespace
