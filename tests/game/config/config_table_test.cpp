/*
 * Pins down how a config table turns a JSON document into typed rows. The document is parsed at
 * first use, a row is built when first asked for, and the built row is shared from one cache per
 * table. Absent rows, broken rows and unreadable documents all give null, but absent rows log
 * nothing. The fixture clears the tables around a test, so a test writes its documents before the
 * first lookup.
 */
#include "game/config/config_table.hpp"

#include <gtest/gtest.h>

#include "config_fixture.hpp"
#include "engine/core/log.hpp"
#include "game/config/configs.hpp"

namespace {

// A table made for these tests, with one column of each array type.
struct ArrayProbe {
  // Folder and name join into the asset path Config/ArrayProbe, which the array test writes.
  static constexpr std::string_view kFolder = "Config";
  static constexpr std::string_view kName = "ArrayProbe";
  static constexpr bool kIntKey = true;
  static constexpr bool kHasCount = true;

  CFGName::IntArray ints;
  CFGName::FloatArray floats;
  CFGName::BoolArray bools;
  CFGName::TextArray texts;

  // Pairs a JSON member name with the field it fills; a field left out here would keep its
  // default.
  template <class V>
  void VisitColumns(V& v) {
    v("ints", ints);
    v("floats", floats);
    v("bools", bools);
    v("texts", texts);
  }
};

constexpr ConfigTable<ArrayProbe> probe{};

using ConfigTableTest = ConfigFixture;

// Eight entries, of which only "0", "1" and "7" build. "empty" and "nothing" count as absent,
// while "number", "broken" and "short" are errors.
const char* kHints = R"({
  "0": {"id": 0, "textId": 9001, "str": "first"},
  "1": {"id": 1, "textId": 9002, "str": "second", "extra": "ignored"},
  "7": {"id": 7, "textId": 9007, "str": "seven"},
  "empty": "",
  "nothing": null,
  "number": 5,
  "broken": {"id": 3, "textId": "x"},
  "short": {"id": 4, "textId": 1}
})";

TEST_F(ConfigTableTest, RowsAreBuiltOnceAndShared) {
  Write("Config/Hints", kHints);
  auto a = Configs::hints.Item(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->textId, 9007);
  EXPECT_EQ(a->str, "seven");
  EXPECT_EQ(Configs::hints.Item("7"), a);               // the integer key is its decimal text
  EXPECT_EQ(ConfigTable<CFGName::Hints>{}.Item(7), a);  // every handle shares one cache
  EXPECT_EQ(Configs::hints.CachedCount(), 1u);
  EXPECT_EQ(Configs::hints.Item(1)->str, "second");  // members that are no column are ignored
}

TEST_F(ConfigTableTest, DocumentIsParsedOnFirstUseOnly) {
  Write("Config/Hints", kHints);
  EXPECT_EQ(Configs::hints.Count(), 8);
  // The document stays as first read, even when the asset changes underneath.
  Write("Config/Hints", R"({"0": {"id": 0, "textId": 1, "str": ""}})");
  // Write also clears the asset cache, so the 8 comes from the table's own parsed copy. Row 0 is
  // first built after the rewrite and still reads 9001, not 1.
  EXPECT_EQ(Configs::hints.Count(), 8);
  EXPECT_EQ(Configs::hints.Item(0)->textId, 9001);
}

TEST_F(ConfigTableTest, AbsentRowsAreNullAndNotCached) {
  Write("Config/Hints", kHints);
  eng::LogCapture log;
  // Keys are compared as text, so "07" does not find row "7". The second lookup shows that asking
  // again neither logs nor caches anything.
  for (const char* key : {"2", "07", "empty", "nothing"}) {
    EXPECT_EQ(Configs::hints.Item(key), nullptr) << key;
    EXPECT_EQ(Configs::hints.Item(key), nullptr) << key;
  }
  EXPECT_EQ(Configs::hints.Item(-1), nullptr);
  EXPECT_EQ(Configs::hints.CachedCount(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigTableTest, BrokenRowsAreLoggedOnceWithTableRowAndColumn) {
  Write("Config/Hints", kHints);
  eng::LogCapture log;
  EXPECT_EQ(Configs::hints.Item("broken"), nullptr);
  EXPECT_EQ(Configs::hints.Item("broken"), nullptr);
  // Two lookups give one log line, so the failure is remembered, though a failed row does not add
  // to CachedCount.
  EXPECT_EQ(log.Count("Config table Config/Hints row \"broken\": column \"textId\""), 1);
  EXPECT_EQ(Configs::hints.Item("short"), nullptr);  // lacks the "str" column
  EXPECT_TRUE(log.HasError("row \"short\": column \"str\": no member \"str\""));
  EXPECT_EQ(Configs::hints.Item("number"), nullptr);  // a row that is no object
  EXPECT_TRUE(log.HasError("row \"number\": column \"id\""));
  EXPECT_EQ(Configs::hints.CachedCount(), 0u);
  EXPECT_NE(Configs::hints.Item(0), nullptr);  // the good rows still build
}

TEST_F(ConfigTableTest, MissingDocumentFailsEveryLookupAndLeavesOtherTablesAlone) {
  Write("Config/Hints", kHints);
  eng::LogCapture log;
  EXPECT_EQ(Configs::gameBalance.Item(0), nullptr);
  EXPECT_EQ(Configs::gameBalance.Item(1), nullptr);
  EXPECT_TRUE(Configs::gameBalance.jsonData().IsNull());
  // Two row lookups and the jsonData call all need the missing document, yet the complaint appears
  // once.
  EXPECT_EQ(log.Count("Config table Config/GameBalance cannot be read: no text asset \"Config/GameBalance\""), 1);
  EXPECT_NE(Configs::hints.Item(0), nullptr);
  // A document that appears later is picked up: a failed load is retried.
  Write("Config/GameBalance",
        R"({"0": {"id": 0, "atkRate": 1, "hpRate": 1, "desc": 1, "abnormal": 1, "descStr": ""}})");
  EXPECT_NE(Configs::gameBalance.Item(0), nullptr);
}

TEST_F(ConfigTableTest, MalformedDocumentIsLoggedAndReadsAsEmpty) {
  Write("Config/Hints", R"({"0": {"id": 0,)");
  eng::LogCapture log;
  EXPECT_EQ(Configs::hints.Item(0), nullptr);
  EXPECT_EQ(Configs::hints.Count(), 0);
  EXPECT_EQ(log.Count("Config table Config/Hints cannot be read"), 1);
  Write("Config/Hints", "[1, 2]");
  // Clear makes the table forget the first failure, so the new text, valid JSON but an array, is
  // read and gets its own message.
  Configs::Clear();
  EXPECT_EQ(Configs::hints.Item(0), nullptr);
  EXPECT_TRUE(log.HasError("Config table Config/Hints cannot be read: the document is no JSON object"));
}

TEST_F(ConfigTableTest, ArrayColumnsFollowTheFirstElementRule) {
  Write("Config/ArrayProbe", R"({
    "none":   {"ints": [""], "floats": ["", 4], "bools": [""], "texts": [""]},
    "filled": {"ints": [4, ""], "floats": [1.5, ""], "bools": [true, ""], "texts": ["a", ""]},
    "zero":   {"ints": [0], "floats": [0], "bools": [0], "texts": ["0"]},
    "emptyArr": {"ints": [], "floats": [""], "bools": [""], "texts": [""]},
    "text":   {"ints": "4", "floats": [""], "bools": [""], "texts": [""]},
    "nullArr": {"ints": null, "floats": [""], "bools": [""], "texts": [""]},
    "nullElem": {"ints": [null], "floats": [""], "bools": [""], "texts": [""]},
    "nullLater": {"ints": [1, null], "floats": [""], "bools": [""], "texts": [""]},
    "object": {"ints": {"a": 1}, "floats": [""], "bools": [""], "texts": [""]}
  })");
  // An empty text as first element leaves the column without a value whatever follows: floats ["",
  // 4] drops the 4.
  auto none = probe.Item("none");
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->ints && none->floats && none->bools && none->texts);
  EXPECT_FALSE(none->ints.has_value());
  EXPECT_FALSE(none->floats.has_value());

  auto filled = probe.Item("filled");
  ASSERT_NE(filled, nullptr);
  // After a real first element, a later empty text becomes a filler: the smallest int, the same
  // number as a float, false, or an empty string.
  EXPECT_EQ(*filled->ints, (std::vector<int>{4, std::numeric_limits<int>::min()}));
  EXPECT_EQ(*filled->floats, (std::vector<float>{1.5f, -2147483648.0f}));
  EXPECT_EQ(*filled->bools, (std::vector<bool>{true, false}));
  EXPECT_EQ(*filled->texts, (std::vector<std::string>{"a", ""}));

  auto zero = probe.Item("zero");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(*zero->ints, std::vector<int>{0});

  eng::LogCapture log;
  // The other three columns are valid in these rows, so the error can only come from ints. A null
  // is refused in first place and later alike.
  for (const char* key : {"emptyArr", "text", "nullArr", "nullElem", "nullLater", "object"}) {
    EXPECT_EQ(probe.Item(key), nullptr) << key;
    EXPECT_TRUE(log.HasError(std::string("row \"") + key + "\": column \"ints\"")) << key;
  }
}

TEST_F(ConfigTableTest, StatBlockColumnReadsTheRowsOwnMembers) {
  Write("Config/Char/MonsterAttr", R"({
    "1": {"lv": 1, "hpMax": 120, "atk": 10, "spd": ""},
    "2": {"lv": 2, "hpMax": 130, "atk": 10, "mgc": "x"}
  })");
  eng::LogCapture log;
  auto one = Configs::monsterAttr.Item(1);
  ASSERT_NE(one, nullptr);
  // The stat block has no member of its own in the document: the row's hpMax of 120 fills both
  // this column and datas.hpMax.
  EXPECT_EQ(one->hpMax, 120);
  EXPECT_FLOAT_EQ(one->datas.atk, 10);
  EXPECT_FLOAT_EQ(one->datas.hpMax, 120);
  EXPECT_FLOAT_EQ(one->datas.spd, 0);  // the empty text reads as 0
  EXPECT_FLOAT_EQ(one->datas.hp, 0);   // missing
  EXPECT_FALSE(one->datas.name.has_value());
  // A stat that is no number drops the row like any other column, naming it.
  EXPECT_EQ(Configs::monsterAttr.Item(2), nullptr);
  EXPECT_EQ(log.Count("Config table Config/Char/MonsterAttr row \"2\": column \"mgc\": \"x\" is not a number"), 1);
  // Lookup hands back the bare reason, without the table and row that the log line puts in front.
  EXPECT_EQ(Configs::monsterAttr.Lookup("2").Error(), "column \"mgc\": \"x\" is not a number");
}

TEST_F(ConfigTableTest, DocumentWithAKeyTwiceIsRefusedWithItsPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      // A row twice: the last copy would silently replace the first.
      {"{\n  \"0\": {\"id\": 0, \"textId\": 1, \"str\": \"a\"},\n  \"0\": {\"id\": 0, \"textId\": 2, \"str\": "
       "\"b\"}\n}",
       "line 3, column 3: duplicate key \"0\" in object /"},
      // A column twice inside one row.
      {R"({"0": {"id": 0, "textId": 1, "textId": 2, "str": ""}})",
       "line 1, column 30: duplicate key \"textId\" in object /0"},
      {"{\"0\": {\"id\": 0,\n", "line 2, column 1: syntax error while parsing object key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write("Config/Hints", c.text);
    // The cases share one table, which would otherwise answer from what it kept of the case
    // before.
    Configs::Clear();
    eng::LogCapture log;
    EXPECT_EQ(Configs::hints.Item(0), nullptr);
    EXPECT_EQ(log.Count(std::string("Config table Config/Hints cannot be read: ") + c.error), 1);
    EXPECT_NE(Configs::hints.LoadError().find(c.error), std::string::npos) << Configs::hints.LoadError();
  }
}

TEST_F(ConfigTableTest, CountIncludesRowsNotYetBuilt) {
  Write("Config/Hints", kHints);
  EXPECT_EQ(Configs::hints.Count(), 8);
  EXPECT_EQ(Configs::hints.CachedCount(), 0u);
  // KeyAt goes by position, not by key: position 2 is the third row, whose key is "7".
  EXPECT_EQ(Configs::hints.jsonData().KeyAt(2).Value(), "7");
}

TEST_F(ConfigTableTest, ClearDropsCachesButHandedOutRowsStayValid) {
  Write("Config/Hints", kHints);
  auto row = Configs::hints.Item(0);
  Configs::Clear();
  EXPECT_EQ(Configs::hints.CachedCount(), 0u);
  EXPECT_EQ(row->textId, 9001);
  // The old row is still held here, so its address cannot be reused, and a different pointer
  // proves that the row was built anew.
  EXPECT_NE(Configs::hints.Item(0), row);
}

}  // namespace
