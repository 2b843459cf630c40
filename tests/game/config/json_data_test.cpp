/*
 * Fixes the rules of the JSON value handle: how parsed text splits into kinds, how members are
 * reached, and how a value converts to int, float, bool or string. Conversions work largely on the
 * value's text form, which explains results such as a small decimal failing as an int. Each table
 * row wraps its JSON in a one-member document, converts that member, then compares the value or
 * error kind together with what was logged.
 */
#include "game/config/json_data.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace {

// Not only a range limit: toInt also gives this value for empty text, objects and arrays, so a
// caller cannot tell those cases from a real minimum.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The value of member "v" of the document {"v": <json>}, so JSON null stays a member.
JsonData Cell(const std::string& json) {
  auto doc = JsonData::Parse("{\"v\":" + json + "}");
  EXPECT_TRUE(doc.Ok()) << json;
  // The document handle dies on return; the result stays usable because a child handle keeps its
  // document alive.
  return doc.Value().Member("v").Value();
}

TEST(JsonData, KindsSplitNumbersByTheirText) {
  struct Case {
    const char* json;
    JsonData::Kind kind;
    const char* text;
  };
  // Whole numbers are Int while they fit 32 bits and Long beyond that, up to the largest unsigned
  // 64-bit value. A point or an exponent makes a Double even when the value is whole, and the
  // source spelling is lost: 5.0 reads back as "5" and 1E2 as "100".
  const Case cases[] = {
      {"{}", JsonData::Kind::Object, "JsonData object"},
      {"[1]", JsonData::Kind::Array, "JsonData array"},
      {"\"abc\"", JsonData::Kind::String, "abc"},
      {"-12", JsonData::Kind::Int, "-12"},
      {"2147483647", JsonData::Kind::Int, "2147483647"},
      {"-2147483648", JsonData::Kind::Int, "-2147483648"},
      {"2147483648", JsonData::Kind::Long, "2147483648"},
      {"-9000000000", JsonData::Kind::Long, "-9000000000"},
      {"18446744073709551615", JsonData::Kind::Long, "18446744073709551615"},
      {"2.5", JsonData::Kind::Double, "2.5"},
      {"5.0", JsonData::Kind::Double, "5"},
      {"1e20", JsonData::Kind::Double, "1E+20"},
      {"1E2", JsonData::Kind::Double, "100"},
      {"0.00001", JsonData::Kind::Double, "1E-05"},
      {"true", JsonData::Kind::Boolean, "True"},
      {"false", JsonData::Kind::Boolean, "False"},
  };
  for (const auto& c : cases) {
    JsonData v = Cell(c.json);
    EXPECT_FALSE(v.IsNull()) << c.json;
    EXPECT_EQ(v.GetKind(), c.kind) << c.json;
    EXPECT_EQ(v.ToString(), c.text) << c.json;
  }
}

TEST(JsonData, NullIsNoValueAndNoneIsUninitialized) {
  // JSON null and an uninitialized value are different states: null has empty text and reports
  // IsNull, while the uninitialized one has kind None and a text of its own.
  JsonData null = Cell("null");
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.ToString(), "");
  JsonData none = JsonData::Uninitialized();
  EXPECT_FALSE(none.IsNull());
  EXPECT_EQ(none.GetKind(), JsonData::Kind::None);
  EXPECT_EQ(none.ToString(), "Uninitialized JsonData");
}

TEST(JsonData, ParseRejectsEmptyAndMalformedText) {
  // NaN and Infinity are not JSON, and 1e400 is too large for a double, so the parse fails instead
  // of giving infinity.
  for (const char* text : {"", "{", "{\"a\":}", "NaN", "[Infinity]", "1e400"}) {
    auto r = JsonData::Parse(text);
    EXPECT_FALSE(r.Ok()) << text;
    EXPECT_EQ(r.Error().kind, JsonErrorKind::Parse) << text;
  }
}

TEST(JsonData, ObjectsKeepMemberOrderAndAnswerByPosition) {
  auto doc = JsonData::Parse(R"({"b":1,"a":2,"c":{"x":3}})").Value();
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.KeyAt(0).Value(), "b");
  EXPECT_EQ(doc.KeyAt(1).Value(), "a");
  EXPECT_EQ(doc.At(1).Value().ToString(), "2");
  EXPECT_TRUE(doc.At(2).Value().IsObject());
  EXPECT_EQ(doc.At(3).Error().kind, JsonErrorKind::OutOfRange);
  EXPECT_EQ(doc.Member("zz").Error().kind, JsonErrorKind::MissingMember);
}

TEST(JsonData, ChildHandlesKeepTheDocumentAlive) {
  JsonData child;
  {
    auto doc = JsonData::Parse(R"({"row":{"name":"kept"}})").Value();
    // The assignment leaves child as the sole handle once the block ends, so the text read below
    // depends on shared ownership.
    child = doc.Member("row").Value().Member("name").Value();
  }
  EXPECT_EQ(child.ToString(), "kept");
}

TEST(JsonData, ContainsAnswersOnlyForObjects) {
  auto doc = JsonData::Parse(R"({"a":1,"arr":[1]})").Value();
  EXPECT_TRUE(doc.Contains("a").Value());
  EXPECT_FALSE(doc.Contains("b").Value());
  // An array gives an error, not false, so callers must check Ok() before they use the answer.
  auto arr = doc.Member("arr").Value().Contains("a");
  EXPECT_FALSE(arr.Ok());
  EXPECT_EQ(arr.Error().kind, JsonErrorKind::NotObject);
  EXPECT_EQ(Cell("null").Contains("a").Error().kind, JsonErrorKind::NoValue);
}

// One conversion outcome: a value, or an error of a kind; plus the error log line it writes.
template <class T>
struct Expect {
  // Decides which branch Check takes: when set, the conversion must succeed with this value and
  // the error kind is ignored.
  std::optional<T> value;
  JsonErrorKind error = JsonErrorKind::Format;
  // Null means that nothing at all may be logged, not that the log goes unchecked.
  const char* log = nullptr;
};

template <class T>
Expect<T> Gives(T v, const char* log = nullptr) {
  return {v, JsonErrorKind::Format, log};
}

template <class T>
Expect<T> Fails(JsonErrorKind kind, const char* log = nullptr) {
  return {std::nullopt, kind, log};
}

// Returns void because the ASSERT macros leave by a plain return; a failed case ends this call
// alone and the caller's loop moves on to the next row.
template <class T, class Convert>
void Check(const char* json, const Expect<T>& expect, Convert convert) {
  eng::LogCapture capture;
  // Cell runs inside the capture, so a line logged while parsing would also count against a row
  // that expects silence.
  JsonResult<T> r = convert(Cell(json));
  if (expect.value) {
    ASSERT_TRUE(r.Ok()) << json << ": " << r.Error().message;
    EXPECT_EQ(r.Value(), *expect.value) << json;
  } else {
    ASSERT_FALSE(r.Ok()) << json;
    EXPECT_EQ(r.Error().kind, expect.error) << json << ": " << r.Error().message;
  }
  if (expect.log) {
    EXPECT_TRUE(capture.HasError(expect.log)) << json;
  } else {
    // front() is evaluated only when the expectation fails, which means the list has at least one
    // line.
    EXPECT_TRUE(capture.Lines().empty()) << json << ": " << capture.Lines().front().text;
  }
}

TEST(JsonData, ToIntRules) {
  using K = JsonErrorKind;
  // Text with a point is cut toward zero ("-2.9" gives -2) and clamps at the int limits when too
  // large. Text without one must be a plain integer. Above 10 characters, sign included, it is
  // logged and shortened first: 12345678901 becomes 1234567890, and even the valid minimum
  // -2147483648 turns into -214748364. The shortened number can still overflow, as 9999999999
  // does, while "2147483648" has exactly 10 characters and overflows without a log line.
  const std::pair<const char*, Expect<int>> cases[] = {
      {"\"\"", Gives(kIntMin)},
      {"\"3.7\"", Gives(3)},
      {"\"-2.9\"", Gives(-2)},
      {"\" 42 \"", Gives(42)},
      {"\"+7\"", Gives(7)},
      {"5.0", Gives(5)},
      {"2.9", Gives(2)},
      {"-12", Gives(-12)},
      {"2147483647", Gives(kIntMax)},
      // 11 characters: logged and cut to the first 10.
      {"-2147483648", Gives(-214748364, "超过Int长度:-2147483648")},
      {"12345678901", Gives(1234567890, "超过Int长度:12345678901")},
      {"\"-123456789012\"", Gives(-123456789, "超过Int长度:-123456789012")},
      {"99999999999", Fails<int>(K::Overflow, "超过Int长度:99999999999")},
      {"\"2147483648\"", Fails<int>(K::Overflow)},
      {"\"1.5e38\"", Gives(kIntMax)},
      {"\"-1.5e38\"", Gives(kIntMin)},
      {"\"1.0e39\"", Gives(kIntMax)},
      {"0.00001", Fails<int>(K::Format)},  // its text 1E-05 has no '.'
      {"1e20", Fails<int>(K::Format)},
      {"true", Fails<int>(K::Format)},
      {"\"1.2.3\"", Fails<int>(K::Format)},
      {"\"abc\"", Fails<int>(K::Format)},
      {"\"1 2\"", Fails<int>(K::Format)},
      {"\"-\"", Fails<int>(K::Format)},
      {"\"NaN.\"", Fails<int>(K::Format)},
      {"{}", Gives(kIntMin, "Not numbers")},
      {"[1]", Gives(kIntMin, "Not numbers")},
      {"null", Fails<int>(K::NoValue)},
  };
  for (const auto& [json, expect] : cases) Check<int>(json, expect, [](const JsonData& v) { return v.toInt(); });
}

TEST(JsonData, ToIntWithDefaultGivesTheDefaultForEmptyText) {
  // The given default replaces the int minimum that plain toInt returns for empty text.
  EXPECT_EQ(Cell("\"\"").ToInt(0).Value(), 0);
  EXPECT_EQ(Cell("\"\"").ToInt(9).Value(), 9);
  EXPECT_EQ(JsonData::Uninitialized().ToInt(4).Value(), 4);
}

TEST(JsonData, ToFloatRules) {
  using K = JsonErrorKind;
  // Unlike toInt, exponents are accepted without a point, too small a number becomes 0, too large
  // a one is an error instead of clamping, and objects and arrays fail after logging. Empty text
  // still gives the int minimum, as a float.
  const std::pair<const char*, Expect<float>> cases[] = {
      {"\"\"", Gives(-2147483648.0f)},
      {"2.5", Gives(2.5f)},
      {"7", Gives(7.0f)},
      {"\" -0.25 \"", Gives(-0.25f)},
      {"\"1e3\"", Gives(1000.0f)},
      {"\"+.5\"", Gives(0.5f)},
      {"\"1e-50\"", Gives(0.0f)},
      {"1e20", Gives(1e20f)},
      {"12345678901", Gives(12345678901.0f)},  // no length limit for floats
      {"\"1e39\"", Fails<float>(K::Overflow)},
      {"\"abc\"", Fails<float>(K::Format)},
      {"\"1,5\"", Fails<float>(K::Format)},
      {"\"Infinity\"", Fails<float>(K::Format)},
      {"\"0x10\"", Fails<float>(K::Format)},
      {"true", Fails<float>(K::Format)},
      {"{}", Fails<float>(K::Format, "Not numbers")},
      {"[]", Fails<float>(K::Format, "Not numbers")},
      {"null", Fails<float>(K::NoValue)},
  };
  for (const auto& [json, expect] : cases) Check<float>(json, expect, [](const JsonData& v) { return v.toFloat(); });
}

TEST(JsonData, ToBoolRules) {
  using K = JsonErrorKind;
  // The kind matters as well as the text: the number -1 is false but the text "-1" fails, and 1.0
  // fails although its text is "1". The words match in any letter case with spaces around them,
  // but not inside longer text, so "untrue" is an error. Other text is not uniform: "yes" reads as
  // false while "maybe true" fails.
  const std::pair<const char*, Expect<bool>> cases[] = {
      {"true", Gives(true)},
      {"false", Gives(false)},
      {"1", Gives(true)},
      {"0", Gives(false)},
      {"2", Gives(false)},
      {"-1", Gives(false)},
      {"\"TRUE\"", Gives(true)},
      {"\" false \"", Gives(false)},
      {"\"true \"", Gives(true)},
      {"\"1\"", Gives(true)},
      {"\"0\"", Gives(false)},
      {"\"2\"", Gives(false)},
      {"\"yes\"", Gives(false)},
      {"\"abc\"", Gives(false)},
      {"\"\"", Gives(false)},
      {"\"-1\"", Fails<bool>(K::Format)},
      {"\"maybe true\"", Fails<bool>(K::Format)},
      {"\"untrue\"", Fails<bool>(K::Format)},
      {"\"falsely\"", Fails<bool>(K::Format)},
      {"1.0", Fails<bool>(K::Format)},
      {"3000000000", Fails<bool>(K::Format)},
      {"{}", Fails<bool>(K::Format, "Not numbers")},
      {"[true]", Fails<bool>(K::Format, "Not numbers")},
      {"null", Fails<bool>(K::NoValue)},
  };
  for (const auto& [json, expect] : cases) Check<bool>(json, expect, [](const JsonData& v) { return v.toBool(); });
  EXPECT_FALSE(JsonData::Uninitialized().toBool().Value());
}

TEST(JsonData, ToStringRules) {
  EXPECT_EQ(Cell("7").toString().Value(), "7");
  EXPECT_EQ(Cell("true").toString().Value(), "True");
  EXPECT_EQ(Cell("{}").toString().Value(), "JsonData object");
  EXPECT_EQ(Cell("\"文本\"").toString().Value(), "文本");
  // The doubled backslash leaves the escape for the JSON parser to decode, so this checks its
  // conversion to UTF-8.
  EXPECT_EQ(Cell("\"\\u6587\"").toString().Value(), "文");
  // The checked conversion fails on null, while the plain ToString gives empty text for it.
  EXPECT_EQ(Cell("null").toString().Error().kind, JsonErrorKind::NoValue);
}

}  // namespace
