#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text helpers shared by many systems: time texts, path parts, bracketed values, ";" lists and
/// rich-text colour tags. Locale-free; counts and positions are in UTF-16 code units, as the
/// game's texts were authored against.
class StringTools {
 public:
  /// "{m}m {s}s" below one hour, else "{h}h {m}m {s}s" with `isShowSec`; "{h}h {m}m" without.
  /// The seconds are rounded to whole numbers, halves away from zero (59.6 s shows as 60).
  static std::string GetTimeStr(float time, bool isShowSec);

  /// `str` with every "\" made "/", cut before the first `p` (whole when `p` does not occur).
  static std::string GetFastNmae(const std::string& str, const std::string& p);

  /// `str` with every "\" made "/"; with `isDel`, cut before its last "." first; then the part
  /// after the last "/" (the whole text when there is none).
  static std::string GetLastNmae(const std::string& str, bool isDel);

  /// The value between the first `s` and the first `e` after it, with `msg` shortened to the
  /// text before `s`; full-width "（" and "）" count as "(" and ")" when searching. "1" (`msg`
  /// kept) when `msg` holds "//"; "" (`msg` kept) when either mark is missing; "1" (`msg`
  /// shortened) when fewer than 3 characters remain from `s` to the end, as in "KEY()".
  static std::string GetData(std::string& msg, const std::string& s, const std::string& e);

  /// Splits at ";" into at most 22 elements; the remainder after 21 splits, with its ";"
  /// removed, is the last one. Logs "参数过多或格式错误" when 20 or more were split off.
  static std::vector<std::string> GetBuffs(const std::string& msg);
  /// GetBuffs into `out`, reusing its elements' room (a buff made every step takes no memory).
  static void GetBuffsInto(std::string_view msg, std::vector<std::string>& out);

  /// "<color=#" + `color` + ">" + `str` + "</color>".
  static std::string SetColor(const std::string& str, const std::string& color);
  /// SetColor written over `out`, which keeps its room: for texts rebuilt while playing.
  static void SetColorInto(std::string& out, std::string_view str, std::string_view color);

  /// `v` as its shortest decimal text ("12.5", "3", "0.1"), the way a plain number is shown.
  static std::string ToText(float v);

  /// `format` with each "{i}" replaced by `args[i]`, as the text table's texts are written
  /// ("Wave {0}/{1}"); a "{i}" without an argument stays as it is.
  static std::string Format(const std::string& format, const std::vector<std::string>& args);
  /// Format written over `out`, which keeps its room: for texts rebuilt while playing.
  static void FormatInto(std::string& out, std::string_view format, std::span<const std::string_view> args);
};
