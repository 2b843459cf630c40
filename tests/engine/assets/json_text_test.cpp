#include "engine/assets/json_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, PositionCountsLinesAndCharacters) {
  struct Case {
    const char* text;
    std::size_t offset;
    int line;
    int column;
  };
  const Case cases[] = {
      {"", 0, 1, 1},         {"abc", 2, 1, 3},         {"ab\ncd", 3, 2, 1},
      {"ab\r\ncd", 5, 2, 2}, {"\"金币\": x", 9, 1, 6},  // each Chinese character is one column, not three
      {"ab\n", 99, 2, 1},                               // past the end: just after the last character
  };
  for (const auto& c : cases) {
    const eng::TextPosition p = eng::PositionInText(c.text, c.offset);
    EXPECT_EQ(p.line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(p.column, c.column) << c.text << " @" << c.offset;
  }
}

TEST(JsonText, AcceptsSameKeysInDifferentObjects) {
  for (const char* text : {
           R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})",
           R"({"a": "\"a\": 1, \"a\"", "b": ["a", "a"]})",  // keys inside strings and arrays are values
           R"({"a": {}, "b": {}})", "[1, 2]",
           "\xEF\xBB\xBF{\"a\": 1}",  // a byte-order mark
       }) {
    auto r = eng::ParseJsonText(text);
    EXPECT_TRUE(r.Ok()) << text << ": " << r.Error();
  }
  EXPECT_EQ(eng::ParseJsonText(R"({"b": 1, "a": 2})").Value().begin().key(), "b");  // document order kept
}

TEST(JsonText, RefusesBrokenTextAndKeysTwiceWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
      {"{\"a\": 1,}", "line 1, column 9: syntax error while parsing object key"},
      // Columns count characters: the newline that ends "tru" is the 12th, though the 16th byte.
      {"{\"a\": 1,\n  \"金币\": tru\n}", "line 2, column 12: syntax error while parsing value - invalid literal"},
      {"{\"a\": 1", "line 1, column 8: syntax error while parsing object"},
      {"{\"a\": 1, \"a\": 2}", "line 1, column 10: duplicate key \"a\" in object /"},
      {"{\"a\": 1, \"\\u0061\": 2}", "duplicate key \"a\" in object /"},  // the same key, escaped
      {"{\"x\": [0, {\"k\": {\"a/b\": {\"q\": 1,\n \"q\": 2}}}]}",
       "line 2, column 2: duplicate key \"q\" in object /x/1/k/a~1b"},
      {"[1e400]", "number overflow parsing '1e400'"},
  };
  for (const auto& c : cases) {
    auto r = eng::ParseJsonText(c.text);
    EXPECT_FALSE(r.Ok()) << c.text;
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.text << ": " << r.Error();
  }
}

}  // namespace
