/*
 * Builds display text from numbers and takes marked-up strings apart. GetData cuts a message off
 * at the field it reads, so several fields have to be read from the last to the first. GetBuffs
 * and Format share their work with the variants that write over a caller's storage. GetBuffsInto
 * also keeps a static stock of strings between calls without a lock, so its calls must not
 * overlap.
 */
#include "game/framework/string_tools.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/text_format.hpp"

namespace {

std::string ForwardSlashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

}  // namespace

std::string StringTools::GetTimeStr(float time, bool isShowSec) {
  const int h = eng::SaturatingInt(time / 60.0f / 60.0f);
  // 64-bit products: an absurd time must not overflow an int.
  const float hourSec = static_cast<float>(static_cast<long long>(h) * 3600);
  // Each unit is taken from what the larger one leaves: 3725.4 s gives h = 1, then 125.4 s gives m
  // = 2, then 5.4 s shows as "1h 2m 5s".
  const int m = eng::SaturatingInt((time - hourSec) / 60.0f);
  const float s = time - hourSec - static_cast<float>(static_cast<long long>(m) * 60);
  const std::string hs = std::to_string(h), ms = std::to_string(m), ss = eng::FormatFixed(s, 0);
  if (!isShowSec) return hs + "h " + ms + "m";
  if (h <= 0) return ms + "m " + ss + "s";
  return hs + "h " + ms + "m " + ss + "s";
}

std::string StringTools::GetFastNmae(const std::string& str, const std::string& p) {
  std::string s = ForwardSlashes(str);
  // The search runs on the converted text, so a `p` holding a backslash is not found, and an empty
  // `p` matches at 0 and gives an empty result.
  const std::size_t at = s.find(p);
  return at == std::string::npos ? s : s.substr(0, at);
}

std::string StringTools::GetLastNmae(const std::string& str, bool isDel) {
  std::string s = ForwardSlashes(str);
  if (isDel) {
    const std::size_t dot = s.rfind('.');
    if (dot != std::string::npos) s.resize(dot);
  }
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string StringTools::GetData(std::string& msg, const std::string& s, const std::string& e) {
  if (msg.find("//") != std::string::npos) {
    eng::Log("// Detected");
    return "1";
  }
  // Search in UTF-16 so that swapping the full-width brackets keeps every position.
  const std::u16string text = eng::ToUtf16(msg);
  // `marks` serves only for searching; the results are cut from `text`, so full-width brackets
  // inside a value survive. `s` and `e` are not converted and need the plain brackets.
  std::u16string marks = text;
  std::replace(marks.begin(), marks.end(), u'（', u'(');
  std::replace(marks.begin(), marks.end(), u'）', u')');
  const std::u16string s16 = eng::ToUtf16(s), e16 = eng::ToUtf16(e);
  const std::size_t start = marks.find(s16);
  if (start == std::u16string::npos) return "";
  // The closing mark is looked for after the opening one: one placed before it would otherwise
  // give a negative length.
  const std::size_t valueStart = start + s16.size();
  const std::size_t end = marks.find(e16, valueStart);
  if (end == std::u16string::npos) return "";
  std::string value = "1";
  // With "A(5)B(7)", "B(" and ")", start is 4, valueStart 6 and end 7, giving "7" and leaving
  // "A(5)". With "KEY()" and "(", only 2 units remain from start, so "1" stays.
  if (text.size() - start >= 3) value = eng::FromUtf16(std::u16string_view(text).substr(valueStart, end - valueStart));
  msg = eng::FromUtf16(std::u16string_view(text).substr(0, start));
  return value;
}

std::vector<std::string> StringTools::GetBuffs(const std::string& msg) {
  std::vector<std::string> out;
  GetBuffsInto(msg, out);
  return out;
}

void StringTools::GetBuffsInto(std::string_view msg, std::vector<std::string>& out) {
  // Texts a shorter split leaves over are kept for a longer one, so buffs refilled from rows of
  // different lengths take no memory once warm.
  constexpr std::size_t kSpareTexts = 64;
  static std::vector<std::string> spare = [] {
    std::vector<std::string> v;
    v.reserve(kSpareTexts);
    return v;
  }();
  std::size_t used = 0;
  // Hands out the next element to overwrite, growing `out` only when its old elements run out.
  // Growth may move the elements, so a returned reference is good only until the next call; `msg`
  // must not view text held in `out`.
  auto next = [&out, &used]() -> std::string& {
    if (used == out.size()) {
      if (spare.empty()) {
        out.emplace_back();
      } else {
        out.push_back(std::move(spare.back()));
        spare.pop_back();
      }
    }
    return out[used++];
  };
  int count = 0;
  std::size_t from = 0;
  // `count` runs from 0 to 20, which allows 21 splits. An empty `msg` skips the loop and still
  // yields one empty element below.
  for (std::size_t at = msg.find(';'); at != std::string_view::npos && count <= 20; at = msg.find(';', from)) {
    next().assign(msg.substr(from, at - from));
    from = at + 1;
    ++count;
  }
  if (count >= 20) eng::LogError("参数过多或格式错误");
  std::string& last = next();
  last.clear();
  for (const char ch : msg.substr(from))
    if (ch != ';') last.push_back(ch);
  // Elements beyond `used` are left from an earlier, longer split and must go, or callers would
  // read stale entries.
  while (out.size() > used) {
    if (spare.size() < kSpareTexts) spare.push_back(std::move(out.back()));
    out.pop_back();
  }
}

std::string StringTools::SetColor(const std::string& str, const std::string& color) {
  return "<color=#" + color + ">" + str + "</color>";
}

void StringTools::SetColorInto(std::string& out, std::string_view str, std::string_view color) {
  out.assign("<color=#").append(color).append(">").append(str).append("</color>");
}

std::string StringTools::ToText(float v) {
  if (v == 0) return "0";  // no "-0"
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so the length comes from r.ptr. Very large or small values come
  // out in exponent form, such as "1e+20".
  return std::string(buf, r.ptr);
}

namespace {

// "{n}" replaced by args[n]; anything else, a broken or out-of-range one too, stays as it is.
template <class Args>
void FormatTo(std::string& out, std::string_view format, const Args& args) {
  // One pass over `format` only: braces inside an inserted argument are not expanded again. In
  // "{{0}" the first brace fails to parse and is copied, then "{0}" is replaced.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const std::size_t close = format.find('}', i + 1);
      std::size_t index = 0;
      const char* first = format.data() + i + 1;
      const char* last = close == std::string_view::npos ? first : format.data() + close;
      const auto [end, ec] = std::from_chars(first, last, index);
      if (close != std::string_view::npos && ec == std::errc() && end == last && index < args.size()) {
        out += args[index];
        i = close;
        continue;
      }
    }
    out += format[i];
  }
}

}  // namespace

std::string StringTools::Format(const std::string& format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  FormatTo(out, format, args);
  return out;
}

void StringTools::FormatInto(std::string& out, std::string_view format, std::span<const std::string_view> args) {
  // Cleared before reading, so neither `format` nor `args` may view text inside `out`.
  out.clear();
  FormatTo(out, format, args);
}
