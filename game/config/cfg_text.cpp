/*
 * Finds display texts by id and picks the column from the language number, which is asked for
 * again at each call that needs it.
 */
#include "game/config/cfg_text.hpp"

#include "game/config/configs.hpp"

namespace {

CFG_Text::LanguageProvider& Provider() {
  // Being function-local, the provider is constructed before its first use, even during static
  // initialisation.
  static CFG_Text::LanguageProvider provider;
  return provider;
}

int CurrentLanguage() { return Provider() ? Provider()() : static_cast<int>(CFG_Text::Languages::CN); }

}  // namespace

void CFG_Text::SetLanguageProvider(LanguageProvider provider) { Provider() = std::move(provider); }

CFG_Text::Languages CFG_Text::languages() { return static_cast<Languages>(CurrentLanguage()); }

std::string CFG_Text::GetText(int index) {
  if (index == 0) return "";
  if (auto row = Configs::text.Item(index)) {
    switch (CurrentLanguage()) {
      case 0: return row->cn;
      case 1: return row->en;
      case 2: return row->jp;
      // A language such as 3 leaves the switch and ends in the same red text as a missing row.
      default: break;
    }
  }
  // Red in the rich-text form the labels read: "FF0000FF" is red with full alpha.
  return "<color=#FF0000FF>无对应文本ID:" + std::to_string(index) + "</color>";
}
