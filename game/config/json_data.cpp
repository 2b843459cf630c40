/*
 * Turns JSON text into cheap handles on a shared tree and converts single values by the game's own
 * rules. Parse builds the tree, Member and At hand out handles to its nodes, and the To methods
 * convert a node. ToInt and ToFloat first turn the value into text with ToString and then parse
 * that text, so a number and a string with the same digits give the same result. Failures come
 * back as a JsonError; a null is tested first, so it reports NoValue and not a wrong kind.
 */
#include "game/config/json_data.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/json_text.hpp"
#include "engine/core/log.hpp"
#include "game/config/number_text.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Counted in UTF-16 units, with a sign or decimal point included. Ten digits are enough for
// 2147483647, but "3000000000" also passes and is left to the overflow test in ParseInt32.
constexpr int kIntTextLimit = 10;

eng::Failure<JsonError> Fail(JsonErrorKind kind, std::string message) {
  return eng::Fail(JsonError{kind, std::move(message)});
}

eng::Failure<JsonError> NoValueError() { return Fail(JsonErrorKind::NoValue, "the value is null"); }

// White space the game's number and boolean readers skip at either end.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

std::string Quoted(std::string_view t) { return "\"" + std::string(t) + "\""; }

// A decimal 32-bit integer: blanks around it, one leading sign, digits only.
JsonResult<int> ParseInt32(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Catches empty and blank texts and also a lone sign, which the digit loop below would otherwise
  // read as 0.
  if (t.empty()) return Fail(JsonErrorKind::Format, Quoted(text) + " is not an integer");
  long long value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return Fail(JsonErrorKind::Format, Quoted(text) + " is not an integer");
    value = value * 10 + (c - '0');
    // The bound is one above the largest int because the sign is not applied yet and -2147483648
    // must pass. Testing after each digit also keeps value small enough that the next
    // multiplication cannot overflow, however long the text is.
    if (value > 2147483648LL)
      return Fail(JsonErrorKind::Overflow, Quoted(text) + " is outside the 32-bit integer range");
  }
  if (negative) value = -value;
  // Only +2147483648 can still be too large at this point.
  if (value > std::numeric_limits<int>::max())
    return Fail(JsonErrorKind::Overflow, Quoted(text) + " is outside the 32-bit integer range");
  return static_cast<int>(value);
}

// Power of ten of the leading digit of an unsigned decimal text that from_chars accepted
// ("1500" gives 3, "0.002" gives -3, "1e40" gives 40). Only used to tell overflow from underflow.
long DecimalMagnitude(std::string_view t) {
  const std::size_t ePos = t.find_first_of("eE");
  const std::string_view digits = t.substr(0, ePos);
  long exponent = 0;
  if (ePos != std::string_view::npos) {
    std::string_view e = t.substr(ePos + 1);
    bool negative = false;
    if (!e.empty() && (e.front() == '+' || e.front() == '-')) {
      negative = e.front() == '-';
      e.remove_prefix(1);
    }
    // The cap keeps a very long exponent from overflowing while it stays far beyond the float
    // range.
    for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::size_t firstWhole = whole.find_first_not_of('0');
  // Counts the digits after the first nonzero one: "1500" has 4 - 0 - 1 = 3, and "1e40" has 0 +
  // 40.
  if (firstWhole != std::string_view::npos) return static_cast<long>(whole.size() - firstWhole) - 1 + exponent;
  if (point == std::string_view::npos) return exponent;
  const std::string_view fraction = digits.substr(point + 1);
  const std::size_t firstFraction = fraction.find_first_not_of('0');
  if (firstFraction == std::string_view::npos) return exponent;
  // For "0.002" the first nonzero digit is at index 2 of the fraction, which gives -2 - 1 = -3.
  return -static_cast<long>(firstFraction) - 1 + exponent;
}

// A single-precision decimal number: blanks around it, a sign, digits with '.', an exponent.
// A magnitude past the float range reads as an infinity of its sign; callers decide what that
// means. NaN, infinity words and hexadecimal forms are no numbers here.
JsonResult<float> ParseSingle(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const auto bad = [&] { return Fail(JsonErrorKind::Format, Quoted(text) + " is not a number"); };
  // from_chars would itself accept a minus sign, "inf" and "nan". Demanding a digit or point here
  // refuses those, and a second sign as in "+-5".
  if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.')) return bad();
  float value = 0;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value, std::chars_format::general);
  // The whole text must be used up, so "1.5x" and "0x10" fail. On a range error ptr still marks
  // the end of the number, so this test can come first.
  if (ptr != end) return bad();
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves value unchanged on a range error and does not tell which end was passed.
    // "1e40" has magnitude 40 and becomes infinity; "1e-50" has -50 and becomes 0.
    value = DecimalMagnitude(t) > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc()) {
    return bad();
  }
  return negative ? -value : value;
}

// "true" or "false" in any case, blanks around it allowed.
JsonResult<bool> ParseBoolWord(std::string_view text) {
  std::string_view t = Trim(text);
  auto equalsNoCase = [&](std::string_view word) {
    // Equal length is required, so "true1" does not match.
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  return Fail(JsonErrorKind::Format, Quoted(text) + " is not a boolean");
}

// Truncation toward zero that saturates at the 32-bit limits.
int TruncateToInt(float f) {
  // Casting a NaN or an out-of-range float to int is undefined in C++, so these three tests must
  // come before the cast.
  if (std::isnan(f)) return 0;
  // A float cannot hold 2147483647 exactly, so the test uses the next power of two with >=. The
  // lower limit is exact and may be cast, hence the plain < below.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

std::string IntegerText(const Json& node) {
  // Values above the signed 64-bit range would turn negative if read as int64_t.
  if (node.is_number_unsigned()) return std::to_string(node.get<std::uint64_t>());
  return std::to_string(node.get<std::int64_t>());
}

}  // namespace

JsonData::JsonData(nlohmann::ordered_json value) : node_(std::make_shared<const Json>(std::move(value))) {}

// The flag sets this apart from a null handle: IsNull is false, so ToInt gives its default instead
// of failing.
JsonData JsonData::Uninitialized() { return JsonData(nullptr, true); }

JsonResult<JsonData> JsonData::Parse(std::string_view text) {
  if (text.empty()) return Fail(JsonErrorKind::Parse, "the text is empty");
  auto parsed = eng::ParseJsonText(text);
  if (!parsed) return Fail(JsonErrorKind::Parse, parsed.Error());
  return JsonData(std::move(parsed).Value());
}

bool JsonData::IsNull() const { return !uninitialized_ && (!node_ || node_->is_null()); }

JsonData::Kind JsonData::GetKind() const {
  if (!node_) return Kind::None;
  switch (node_->type()) {
    case Json::value_t::object: return Kind::Object;
    case Json::value_t::array: return Kind::Array;
    case Json::value_t::string: return Kind::String;
    case Json::value_t::boolean: return Kind::Boolean;
    case Json::value_t::number_integer: {
      // The parser stores negative integers as signed and the others as unsigned, so both cases
      // need the 32-bit test: 2147483647 is Int, 2147483648 is Long.
      const auto v = node_->get<std::int64_t>();
      return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? Kind::Int : Kind::Long;
    }
    case Json::value_t::number_unsigned:
      return node_->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? Kind::Int
                                                                                                        : Kind::Long;
    case Json::value_t::number_float: return Kind::Double;
    default: return Kind::None;
  }
}

JsonData JsonData::Child(const Json& child) const {
  // Aliasing handle: points at the child, keeps the whole document alive.
  return JsonData(std::shared_ptr<const Json>(node_, &child), false);
}

int JsonData::Count() const {
  // The library's size() gives 1 for a string or number, so other kinds are turned away first.
  if (!node_ || !(node_->is_object() || node_->is_array())) return 0;
  return static_cast<int>(node_->size());
}

JsonResult<JsonData> JsonData::Member(std::string_view key) const {
  if (IsNull()) return NoValueError();
  if (!IsObject())
    return Fail(JsonErrorKind::NotObject, "member " + Quoted(key) + " asked of a value that is no object");
  auto it = node_->find(key);
  // A missing key is an error, but a key holding null succeeds and gives a handle whose IsNull is
  // true.
  if (it == node_->end()) return Fail(JsonErrorKind::MissingMember, "no member " + Quoted(key));
  return Child(*it);
}

JsonResult<JsonData> JsonData::At(int index) const {
  if (IsNull()) return NoValueError();
  const Kind kind = GetKind();
  if (kind != Kind::Array && kind != Kind::Object)
    return Fail(JsonErrorKind::NotArray, "element " + std::to_string(index) + " asked of a value that is no array");
  if (index < 0 || index >= Count())
    return Fail(JsonErrorKind::OutOfRange,
                "element " + std::to_string(index) + " is past the end (" + std::to_string(Count()) + " elements)");
  if (kind == Kind::Array) return Child((*node_)[static_cast<std::size_t>(index)]);
  auto it = node_->begin();
  // ordered_json keeps members in document order, so a position is meaningful and matches KeyAt
  // for the same index. The iterator steps there one member at a time.
  std::advance(it, index);
  return Child(it.value());
}

JsonResult<std::string> JsonData::KeyAt(int index) const {
  if (IsNull()) return NoValueError();
  if (!IsObject()) return Fail(JsonErrorKind::NotObject, "a member name asked of a value that is no object");
  if (index < 0 || index >= Count())
    return Fail(JsonErrorKind::OutOfRange, "member " + std::to_string(index) + " is past the end");
  auto it = node_->begin();
  std::advance(it, index);
  return it.key();
}

JsonResult<bool> JsonData::Contains(std::string_view key) const {
  if (IsNull()) return NoValueError();
  if (!IsObject()) return Fail(JsonErrorKind::NotObject, "Contains asked of a value that is no object");
  return node_->find(key) != node_->end();
}

std::string JsonData::ToString() const {
  if (uninitialized_) return "Uninitialized JsonData";
  if (IsNull()) return "";
  switch (GetKind()) {
    case Kind::Object: return "JsonData object";
    case Kind::Array: return "JsonData array";
    case Kind::String: return node_->get_ref<const std::string&>();
    case Kind::Boolean: return node_->get<bool>() ? "True" : "False";
    case Kind::Int:
    case Kind::Long: return IntegerText(*node_);
    case Kind::Double: return DoubleText(node_->get<double>());
    case Kind::None: break;
  }
  return "Uninitialized JsonData";
}

JsonResult<std::string> JsonData::toString() const {
  if (IsNull()) return NoValueError();
  return ToString();
}

JsonResult<int> JsonData::ToInt(int _default) const {
  if (IsNull()) return NoValueError();
  std::string t;
  switch (GetKind()) {
    case Kind::Object:
    // The text stays empty, so the result is the default and not an error.
    case Kind::Array: eng::LogError("Not numbers"); break;
    case Kind::None: break;
    default: t = ToString();
  }
  // "12345678901" is cut to "1234567890" and then converts. The cut comes before the point is
  // looked for, so a point after the tenth character is lost.
  if (Utf16Length(t) > kIntTextLimit) {
    eng::LogError("超过Int长度:" + t);
    t = std::string(Utf16Prefix(t, kIntTextLimit));
  }
  // Only a truly empty text gives the default; a blank one goes on to ParseInt32 and fails there.
  if (t.empty()) return _default;
  if (t.find('.') != std::string::npos) {
    auto f = ParseSingle(t);
    if (!f) return eng::Fail(f.Error());
    // "3.99" gives 3 and "-0.5" gives 0. An infinity from "1.5e99" saturates to 2147483647, where
    // ToFloat reports Overflow.
    return TruncateToInt(f.Value());
  }
  // A double whose text has an exponent but no point, such as 1E+20, fails here as a format error.
  return ParseInt32(t);
}

JsonResult<float> JsonData::ToFloat(float _default) const {
  if (IsNull()) return NoValueError();
  std::string t;
  switch (GetKind()) {
    case Kind::Object:
      eng::LogError("Not numbers");
      // This text is no number, so ParseSingle fails on it; left empty, it would give the default
      // as in ToInt.
      t = "JsonData object";
      break;
    case Kind::Array:
      eng::LogError("Not numbers");
      t = "JsonData array";
      break;
    case Kind::None: break;
    default: t = ToString();
  }
  if (t.empty()) return _default;
  auto f = ParseSingle(t);
  if (!f) return eng::Fail(f.Error());
  if (std::isinf(f.Value())) return Fail(JsonErrorKind::Overflow, Quoted(t) + " is outside the float range");
  return f.Value();
}

JsonResult<bool> JsonData::ToBool() const {
  if (IsNull()) return NoValueError();
  switch (GetKind()) {
    case Kind::Boolean: return node_->get<bool>();
    case Kind::Int: return node_->get<std::int64_t>() == 1;
    case Kind::String: {
      std::string t = node_->get_ref<const std::string&>();
      for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // A text that merely contains one of the words must be exactly that word apart from blanks,
      // so "xtrue" is an error and not false.
      if (t.find("true") != std::string::npos || t.find("false") != std::string::npos) return ParseBoolWord(t);
      auto n = ParseInt32(t);
      if (n && n.Value() == -1) return ParseBoolWord(t);
      // Other texts are true only when they read as 1; "7", "abc" and the empty text give false
      // without an error. "-1" has already failed in the word parser above.
      return n && n.Value() == 1;
    }
    case Kind::Long:
    // The text of a number is never a boolean word, so this produces the Format error.
    case Kind::Double: return ParseBoolWord(ToString());
    case Kind::Object:
    case Kind::Array: eng::LogError("Not numbers"); return ParseBoolWord(ToString());
    case Kind::None: break;
  }
  return false;
}
