#pragma once
// Small treasure tables written into a throw-away content root, for the record and roll tests.
// Each row gets every column of its table; a test overrides the columns it is about.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "game/combat/player_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "tests/game/config/config_fixture.hpp"

namespace treasures_test {

using Columns = std::map<std::string, std::string>;  // column → raw JSON value

inline std::string RowJson(Columns cols, const Columns& over) {
  for (const auto& [k, v] : over) cols[k] = v;
  std::string out = "{";
  for (const auto& [k, v] : cols) out += (out.size() > 1 ? ", \"" : "\"") + k + "\": " + v;
  return out + "}";
}

inline Columns SlotColumns() {
  Columns c;
  for (const char* s : {"A", "B", "C", "D"}) {
    const std::string n = s;
    c["type" + n] = "[\"\"]";
    for (const char* f : {"para", "up", "max"}) c[f + n] = "0";
    c["check" + n] = "0";
    c["show" + n] = "0";
  }
  return c;
}

inline Columns HitActionColumns(int id) {
  Columns c = SlotColumns();
  c["id"] = std::to_string(id);
  c["nameID"] = "0";
  c["nameStr"] = "\"\"";
  c["icon"] = "\"\"";
  c["describeID"] = "0";
  c["describeStr"] = "\"\"";
  c["cd"] = "4";
  c["isDownCD"] = "true";
  c["cdType"] = "0";
  c["plusRate"] = "1";
  return c;
}

inline Columns TreasureColumns(int id, int type, int attrID, int effetID = 0, int skill = 0) {
  return {{"id", std::to_string(id)},
          {"tid", std::to_string(id)},
          {"nameID", "0"},
          {"nameStr", "\"\""},
          {"icon", "\"\""},
          {"triggerType", "\"\""},
          {"text", "\"\""},
          {"type", std::to_string(type)},
          {"qua", "0"},
          {"effetID", std::to_string(effetID)},
          {"skill", std::to_string(skill)},
          {"attrID", std::to_string(attrID)},
          {"describe", "\"\""}};
}

/// A table document from (key, row JSON) pairs.
inline std::string Table(const std::map<int, std::string>& rows) {
  std::string out = "{";
  for (const auto& [k, row] : rows) out += (out.size() > 1 ? ",\n\"" : "\n\"") + std::to_string(k) + "\": " + row;
  return out + "\n}";
}

/// The roll tables:
/// - treasures 10 weapon (group 0), 2003 shuriken (group 1, own hit action), 30 dash (dash group
///   1), 40 extra skill (skill 5001, no attributes), 50 trinket (group 2), 51 trinket without
///   attributes, 60 weapon of a group the table lacks, 70 weapon of group 3 (inherent among
///   its favoured), 80 weapon of group 4 (no favoured attributes);
/// - five attribute groups, so favoured attributes weigh 5 × 0.1 = 0.5, exact in binary;
/// - attributes 0 to 9 (9 is "NULL_9"), each 0.1 + 0.02 per rank;
/// - dash effects 0 to 4, dash group 1 (inherent 0, favoured 2);
/// - hit actions 2003 and 5001 to 5041; prices 60, 100, ... by rank.
class TreasureTables : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    PlayerData::treasuresAttr() = TreasuresAttr{};
    TalentTreeSaveData::body->talentDic.Clear();
    WriteTables();
  }
  void TearDown() override {
    PlayerData::treasuresAttr() = TreasuresAttr{};
    TalentTreeSaveData::body->talentDic.Clear();
    ConfigFixture::TearDown();
  }

  void WriteTables(const std::map<int, Columns>& hitOverrides = {}) {
    Write("Config/Treasures/Treasures", Table({
                                            {10, RowJson(TreasureColumns(10, 0, 0), {})},
                                            {2003, RowJson(TreasureColumns(2003, 1, 1), {})},
                                            {30, RowJson(TreasureColumns(30, 3, -1, 1), {})},
                                            {40, RowJson(TreasureColumns(40, 4, -1, 0, 5001), {})},
                                            {50, RowJson(TreasureColumns(50, 5, 2), {})},
                                            {51, RowJson(TreasureColumns(51, 5, -1), {})},
                                            {60, RowJson(TreasureColumns(60, 0, 9), {})},
                                            {70, RowJson(TreasureColumns(70, 0, 3), {})},
                                            {80, RowJson(TreasureColumns(80, 0, 4), {})},
                                        }));
    auto group = [](int id, int inherent, const std::string& types) {
      return RowJson(
          {{"id", std::to_string(id)}, {"name", "\"g\""}, {"inherent", std::to_string(inherent)}, {"types", types}},
          {});
    };
    Write("Config/Treasures/TreasuresAttr", Table({{0, group(0, 5, "[1, 2]")},
                                                   {1, group(1, 3, "[4]")},
                                                   {2, group(2, -1, "[1]")},
                                                   {3, group(3, 6, "[6, 7]")},
                                                   {4, group(4, 2, "[\"\"]")}}));
    std::map<int, std::string> bases;
    for (int k = 0; k < 10; ++k)
      bases[k] = RowJson({{"id", std::to_string(k)},
                          {"name", k == 9 ? "\"NULL_9\"" : "\"A" + std::to_string(k) + "\""},
                          {"baseAttr", "0.1"},
                          {"upAttr", "0.02"},
                          {"maxAttr", "1"}},
                         {});
    Write("Config/Treasures/TreasuresAttrBase", Table(bases));
    std::map<int, std::string> dash;
    for (int k = 0; k < 5; ++k) {
      Columns c = SlotColumns();
      c["id"] = std::to_string(k);
      c["describeID"] = "0";
      c["describeStr"] = "\"\"";
      c["plusRate"] = "1";
      dash[k] = RowJson(c, {{"paraA", std::to_string(k + 1)}});
    }
    Write("Config/Treasures/DashEffect", Table(dash));
    Write("Config/Treasures/TreasuresDash", Table({{1, group(1, 0, "[2]")}}));
    std::map<int, std::string> hits;
    hits[2003] = RowJson(HitActionColumns(2003), {});
    for (int k = 5001; k <= 5041; ++k) hits[k] = RowJson(HitActionColumns(k), {});
    for (const auto& [k, over] : hitOverrides) hits[k] = RowJson(HitActionColumns(k), over);
    Write("Config/Treasures/HitAction", Table(hits));
    std::map<int, std::string> prices;
    for (int lv = 0; lv < 6; ++lv)
      prices[lv] = RowJson({{"level", std::to_string(lv)}, {"cost", std::to_string(lv == 1 ? 100 : 60 + 40 * lv)}}, {});
    Write("Config/Treasures/TreasuresPrice", Table(prices));
    Configs::Clear();
  }

  /// Talent `id` learned at level 1 with value `v` in both slots.
  void Talent(int id, float v) {
    const std::string value = std::to_string(v);
    Write("Config/TalentTree",
          "{\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) +
              ", \"nameID\": 0, \"nameStr\": \"\", \"icon\": \"\", \"type\": 0, \"unLock\": 0, \"preconditions\": "
              "[\"\"], \"maxLv\": 1, \"cost\": 0, \"plusCost\": 0, \"sumCost\": 0, \"describeID\": 0, "
              "\"describeStr\": \"\", \"typeA\": [\"\"], \"typeB\": [\"\"], \"typeC\": [\"\"], \"typeD\": [\"\"], "
              "\"ar_paraA\": [" +
              value + "], \"ar_paraB\": [" + value +
              "], \"paraC\": [\"\"], \"paraD\": [\"\"], \"showA\": 0, \"showB\": 0, \"showC\": 0, \"showD\": 0}}");
    Configs::Clear();
    TalentTreeSaveData::body->talentDic.Set(id, 1);
  }
};

}  // namespace treasures_test
