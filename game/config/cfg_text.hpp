#pragma once
#include <functional>
#include <string>

/// Texts by id in the player's language, from the text table.
class CFG_Text {
 public:
  enum class Languages { CN = 0, EN = 1, JP = 2 };

  /// Where the current language comes from: the settings of the global save once they exist.
  /// The result is read at every lookup and may hold any number (only 0 to 2 name a column).
  using LanguageProvider = std::function<int()>;
  /// Replaces the language source; an empty function restores the default, Chinese.
  static void SetLanguageProvider(LanguageProvider provider);

  /// The current language.
  static Languages languages();

  /// The text of id `index` in the current language: the empty text for id 0 (without reading
  /// the table); for an id without a row, or a language outside 0 to 2, "无对应文本ID:" + id in
  /// red colour tags. An empty cell gives the empty text; no other language stands in.
  static std::string GetText(int index);
};
