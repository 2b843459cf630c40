#pragma once
// Shared by the global save tests: the sample save (kept in step with interop/Ashblade.cs),
// its dump for comparisons, and whole-file helpers.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "game/framework/system_save.hpp"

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
  auto fresh = std::make_shared<SystemSave::UseData>();
  fresh->gameVer = 0.97f;
  s->useDic->Add(3, fresh);
  return s;
}

/// The dump text of a global save, for comparing two of them whole.
inline std::string Dump(const std::shared_ptr<SystemSave>& save) {
  SystemSave::RegisterTypes();
  auto graph = eng::nrbf::ToGraph(save);
  return graph ? eng::nrbf::DumpGraph(graph.Value()) : "ERROR " + graph.Error();
}

inline std::vector<std::uint8_t> Bytes(const std::shared_ptr<SystemSave>& save) {
  SystemSave::RegisterTypes();
  return eng::nrbf::Serialize(save).Value();
}

/// The dump of the graph a file holds, read generically, with every array that is reached more
/// than once copied: the global save keeps its arrays by value, so a file sharing one holds
/// copies once read. "ERROR ..." when the bytes do not read.
inline std::string FileDump(const std::vector<std::uint8_t>& bytes) {
  using namespace eng::nrbf;
  auto graph = ReadGraph(bytes);
  if (!graph) return "ERROR " + graph.Error();
  Graph& g = graph.Value();
  std::unordered_set<const Object*> seen;
  std::vector<Object*> todo;
  auto visit = [&](Value& v) {
    Object* o = v.AsObject();
    if (!o) return;
    if (seen.insert(o).second) {
      todo.push_back(o);
    } else if (o->kind == ObjectKind::Array && seen.size() < 100000) {  // bounded: an array may hold itself
      Object* copy = g.NewBlankObject();
      *copy = *o;
      v = Value::Ref(copy);
      seen.insert(copy);
      todo.push_back(copy);
    }
  };
  visit(g.root);
  while (!todo.empty()) {
    Object* o = todo.back();
    todo.pop_back();
    for (Value& m : o->members) visit(m);
    for (Value& e : o->elements) visit(e);
  }
  return DumpGraph(g);
}

/// `bytes` read generically, changed by `edit` and written again.
inline std::vector<std::uint8_t> Edited(const std::vector<std::uint8_t>& bytes,
                                        const std::function<void(eng::nrbf::Graph&)>& edit) {
  auto graph = eng::nrbf::ReadGraph(bytes);
  if (!graph) return {};
  edit(graph.Value());
  return eng::nrbf::WriteGraph(graph.Value());
}

/// Gives `object` a changed copy of its class layout (the file's member names and types).
inline void Relayout(eng::nrbf::Object* object, const std::function<void(eng::nrbf::ClassLayout&)>& change) {
  auto layout = std::make_shared<eng::nrbf::ClassLayout>(*object->layout);
  change(*layout);
  object->layout = std::move(layout);
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // A new file rather than one truncated: ext4 flushes a truncated-and-rewritten file on close.
  std::filesystem::remove(file);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace savetest
