/*
 * Builds the default settings, hands out the live ones and brings settings read from a file back
 * within bounds. The binding table drives the repair: each entry's member pointer reaches the same
 * array in the stored bindings and in a fresh default set, so the two are compared position by
 * position. The live settings hang off the global save, and asking for them may create both
 * objects.
 */
#include "game/framework/system_seting_save_data.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/text_format.hpp"
#include "game/framework/system_save.hpp"

using eng::KeyCode;

namespace {

KeyCode Pad(int n) { return eng::GamepadButton(n); }

// An empty array comes out as "[]", so a repair line still shows that nothing was stored.
std::string CodesText(const std::vector<KeyCode>& codes) {
  std::string text;
  for (KeyCode c : codes) text += (text.empty() ? "" : ",") + eng::KeyCodeName(c);
  return "[" + text + "]";
}

}  // namespace

// Position within a list picks the device, so the order of the codes matters. Codes may repeat
// across actions (K both jumps and cancels), and Repair does not look for duplicates.
SystemSetingSaveData::InputSeting SystemSetingSaveData::InputSeting::Default() {
  InputSeting s;
  s.moveKey = {KeyCode::W, KeyCode::D, KeyCode::S, KeyCode::A};
  s.jumpKey = {KeyCode::K, Pad(0), Pad(1)};
  s.dashKey = {KeyCode::Space, Pad(1), Pad(2)};
  s.attackKey = {KeyCode::J, Pad(2), Pad(0)};
  s.shotKey = {KeyCode::L, Pad(3), Pad(3)};
  // The Xbox layout keeps the skills on the keyboard's Q and E.
  s.mujutsuKey = {KeyCode::Q, KeyCode::Q, Pad(6)};
  s.ninjutshKey = {KeyCode::E, KeyCode::E, Pad(7)};
  s.acceptKey = {KeyCode::J, Pad(0), Pad(2)};
  s.interactKey = {KeyCode::F, Pad(5), Pad(5)};
  s.cancelKey = {KeyCode::K, Pad(1), Pad(1)};
  s.pauseKey = {KeyCode::Escape, Pad(7), Pad(9)};
  s.mapKey = {KeyCode::M, Pad(6), Pad(8)};
  s.extractKey = {KeyCode::C, Pad(4), Pad(4)};
  s.resetGame = {KeyCode::R, Pad(7), Pad(9)};
  s.upArrow = {KeyCode::Q, Pad(4), Pad(4)};
  s.nextArrow = {KeyCode::E, Pad(5), Pad(5)};
  s.isChangeRTLT = false;
  return s;
}

// A binding array added to the struct needs a row here as well, or Repair passes over it.
const std::vector<SystemSetingSaveData::InputSeting::Binding>& SystemSetingSaveData::InputSeting::Bindings() {
  static const std::vector<Binding> list = {
      {"moveKey", &InputSeting::moveKey},         {"jumpKey", &InputSeting::jumpKey},
      {"dashKey", &InputSeting::dashKey},         {"attackKey", &InputSeting::attackKey},
      {"shotKey", &InputSeting::shotKey},         {"mujutsuKey", &InputSeting::mujutsuKey},
      {"ninjutshKey", &InputSeting::ninjutshKey}, {"acceptKey", &InputSeting::acceptKey},
      {"interactKey", &InputSeting::interactKey}, {"cancelKey", &InputSeting::cancelKey},
      {"pauseKey", &InputSeting::pauseKey},       {"mapKey", &InputSeting::mapKey},
      {"extractKey", &InputSeting::extractKey},   {"resetGame", &InputSeting::resetGame},
      {"upArrow", &InputSeting::upArrow},         {"nextArrow", &InputSeting::nextArrow},
  };
  return list;
}

SystemSetingSaveData::SystemSetingSaveData() : inputSeting(InputSeting::Default()) {}

SystemSetingSaveData& SystemSetingSaveData::body() {
  // Never null: a global save or settings missing from memory are made fresh.
  if (!SystemSave::body) SystemSave::body = std::make_shared<SystemSave>();
  // This has to follow the check above, which guarantees a save to look into.
  if (!SystemSave::body->systemSetingSaveData)
    SystemSave::body->systemSetingSaveData = std::make_shared<SystemSetingSaveData>();
  return *SystemSave::body->systemSetingSaveData;
}

std::vector<std::string> SystemSetingSaveData::Repair() {
  std::vector<std::string> fixes;
  const InputSeting defaults = InputSeting::Default();
  for (const auto& b : InputSeting::Bindings()) {
    std::vector<KeyCode>& codes = inputSeting.*b.field;
    const std::vector<KeyCode>& want = defaults.*b.field;
    const bool unknown = std::any_of(codes.begin(), codes.end(), [](KeyCode c) { return !eng::IsKnownKeyCode(c); });
    if (codes.size() == want.size() && !unknown) continue;
    // Taken before the array changes, so the line can show the old codes beside the new.
    const std::string before = CodesText(codes);
    // The length is settled first, which keeps the index of the last loop valid in both arrays. A
    // jumpKey holding just K grows by Pad(0) and then Pad(1), each taken from the position being
    // filled.
    if (codes.size() > want.size()) codes.resize(want.size());
    while (codes.size() < want.size()) codes.push_back(want[codes.size()]);
    // No key of ours sends a code outside the list, so such a binding could never be pressed.
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (!eng::IsKnownKeyCode(codes[i])) codes[i] = want[i];
    fixes.push_back(std::string(b.name) + " " + before + " -> " + CodesText(codes));
  }
  auto volume = [&](float& v, const char* name) {
    // Written as a test for being in range because NaN fails both comparisons and so falls through
    // to the fix.
    if (v >= 0.0f && v <= 1.0f) return;
    // Clamping cannot bring NaN into range, so it gets the default volume instead; 1.7 becomes 1
    // and -0.2 becomes 0.
    const float fixed = std::isnan(v) ? 0.5f : std::clamp(v, 0.0f, 1.0f);
    fixes.push_back(std::string(name) + " " + eng::FormatFixed(v, 3) + " -> " + eng::FormatFixed(fixed, 3));
    v = fixed;
  };
  volume(gameSeting.bgmVoice, "bgmVoice");
  volume(gameSeting.eftVoice, "eftVoice");
  if (viewSeting.viewRate < 0 || viewSeting.viewRate >= kViewRateCount) {
    fixes.push_back("viewRate " + std::to_string(viewSeting.viewRate) + " -> 0");
    viewSeting.viewRate = 0;
  }
  const int language = static_cast<int>(languages);
  // Compared as integers, since a stored number need not match an enumerator. CN and JP serve as
  // the ends of the range, so a language numbered outside them would be reset to CN.
  if (language < static_cast<int>(CFG_Text::Languages::CN) || language > static_cast<int>(CFG_Text::Languages::JP)) {
    fixes.push_back("languages " + std::to_string(language) + " -> " +
                    std::to_string(static_cast<int>(CFG_Text::Languages::CN)));
    languages = CFG_Text::Languages::CN;
  }
  return fixes;
}
