/*
 * Builds a filled-in global save and turns saves into dump text or file bytes, so that tests can
 * compare two of them whole or put chosen bytes on disk. Dump and Bytes register the save types
 * themselves before they serialize, so callers need no setup for that.
 */
#pragma once
// Shared by the global save tests: the sample save (kept in step with interop/Ashblade.cs),
// its dump for comparisons, and whole-file helpers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/save/system_save.hpp"

namespace savetest {

/// A global save with every part changed from its default.
inline std::shared_ptr<SystemSave> MakeSample() {
  using eng::KeyCode;
  auto s = std::make_shared<SystemSave>();
  s->selectSaveDataIndex = 3;
  auto& set = *s->systemSetingSaveData;
  set.viewSeting.viewRate = 2;
  set.viewSeting.isFullView = true;
  set.gameSeting.bgmVoice = 0.25f;
  set.gameSeting.eftVoice = 1.0f;
  set.inputSeting.moveKey = {KeyCode::I, KeyCode::L, KeyCode::K, KeyCode::J};
  set.inputSeting.attackKey[0] = KeyCode::X;
  // Writing by index relies on the default key lists already holding three entries.
  set.inputSeting.jumpKey[2] = eng::GamepadButton(10);
  set.inputSeting.isChangeRTLT = true;
  set.languages = CFG_Text::Languages::EN;
  auto record = [](int index, bool battle) {
    auto r = std::make_shared<SystemSave::SaveData>();
    r->index = index;
    r->isBattle = battle;
    return r;
  };
  s->saveDic->Add(3, record(3, true));
  s->saveDic->Add(0, record(0, false));
  s->useState->Add(3, true);
  auto use = std::make_shared<SystemSave::UseData>();
  use->playTime = "2024/01/02 03:04";
  use->maxLevel = 2;
  use->fusionNum = 1;
  use->gameVer = 0.97f;
  s->useDic->Add(0, use);
  // Slot 3 gets a summary with nothing but the version set, next to the filled one of slot 0.
  auto fresh = std::make_shared<SystemSave::UseData>();
  fresh->gameVer = 0.97f;
  s->useDic->Add(3, fresh);
  return s;
}

/// The dump text of a global save, for comparing two of them whole.
inline std::string Dump(const std::shared_ptr<SystemSave>& save) {
  // Registration has to come before the graph is built. A failed conversion turns into text
  // starting with ERROR, which then shows in the failed comparison.
  SystemSave::RegisterTypes();
  auto graph = eng::nrbf::ToGraph(save);
  return graph ? eng::nrbf::DumpGraph(graph.Value()) : "ERROR " + graph.Error();
}

// The result is unwrapped without a check, so the save must be serializable. A null save is
// accepted and gives a file with a null root.
inline std::vector<std::uint8_t> Bytes(const std::shared_ptr<SystemSave>& save) {
  SystemSave::RegisterTypes();
  return eng::nrbf::Serialize(save).Value();
}

// A file that cannot be opened reads as an empty list. Binary mode keeps the bytes free of newline
// translation.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  // The stream does not create folders, so the parent must exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace savetest
