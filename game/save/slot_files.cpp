#include "game/save/slot_files.hpp"

#include <array>
#include <chrono>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/file_tools.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"

namespace fs = std::filesystem;

namespace {

using Read = SlotFiles::Read;
using Outcome = SlotFiles::Read::Outcome;

std::array<SlotFiles::State, SystemSave::kSlotCount> states{};

// The local time of a file's last write, as a summary shows it ("yyyy/MM/dd HH:mm").
std::string TimeText(fs::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  return Sundries::ChangeStamp2Time(
      static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count()));
}

bool SameAsWritten(const fs::path& file, const std::shared_ptr<SaveManager>& save) {
  auto bytes = eng::nrbf::Serialize(save);
  return bytes && eng::CheckDigest(file, bytes.Value()) == eng::DigestCheck::Matches;
}

// One file read and checked as a load checks it, with nothing put in its place.
Read ReadOne(const fs::path& file) {
  Read read;
  const std::string where = eng::Paths::ForMessage(file);
  auto bytes = FileTools::ReadFile(file, "");
  if (bytes && !bytes.Value()) return read;
  read.outcome = Outcome::Refused;
  if (!bytes) {
    read.error = "cannot read " + where + ": " + bytes.Error();
    return read;
  }
  const bool differs = eng::CheckDigest(file, *bytes.Value()) == eng::DigestCheck::Differs;
  auto loaded = SaveManager::DeserializeWithBinary<SaveManager>(*bytes.Value(), &read.repairs);
  if (!loaded || !loaded.Value()) {
    read.error = where + " is damaged (" + (loaded ? std::string("no slot save in it") : loaded.Error()) + ")";
    return read;
  }
  for (const eng::nrbf::Repair& repair : read.repairs) {
    // A missing or unknown member is an older or newer file; a member of another kind is damage.
    if (repair.kind != eng::nrbf::Repair::Kind::WrongKind) continue;
    read.error = where + " is damaged (" + repair.Text() + ")";
    return read;
  }
  // Another program (.NET's formatter, say) may write the same slot with other bytes; the
  // digest also stands for the bytes this game writes of what the file holds.
  read.changed = differs && !SameAsWritten(file, loaded.Value());
  std::error_code ec;
  read.time = fs::last_write_time(file, ec);
  read.save = std::move(loaded).Value();
  read.outcome = Outcome::Read;
  return read;
}

void KeepDamaged(const fs::path& file) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) (void)eng::KeepCopyAside(file, ".bad", SystemSave::kKeptCopies);
}

void ReportChanged(const fs::path& file) {
  eng::LogError("SaveManager: " + eng::Paths::ForMessage(file) +
                " was changed outside the game or damaged (its digest does not match); it is read as usual");
  KeepDamaged(file);
}

// Why the global save's summary of a slot does not tell of its file, or null when it does: it
// needs a record and a time no earlier than the file's, and the global save must have been
// written after the file (a slot save writes it last; a stop in between leaves it older).
const char* StaleSummary(int slot, fs::file_time_type time) {
  const SystemSave& body = *SystemSave::body;
  const std::shared_ptr<SystemSave::UseData>* use = body.useDic ? body.useDic->Find(slot) : nullptr;
  if (!SystemSave::GetSaveData(slot) || !use || !*use || (*use)->playTime.empty())
    return " has no summary in the global save";
  std::error_code ec;
  const auto written = fs::last_write_time(SystemSave::FilePath(), ec);
  if (TimeText(time) > (*use)->playTime || (!ec && time > written))
    return " was saved after its summary in the global save";
  return nullptr;
}

}  // namespace

Read SlotFiles::ReadSlot(int slot) {
  const fs::path folder = SaveManager::saveFilePath();
  eng::RemoveStaleSaveTemps(folder);
  const fs::path file = folder / SaveManager::FileName(slot);
  Read read = ReadOne(file);
  if (read.outcome == Outcome::Read) {
    if (read.changed) ReportChanged(file);
    return read;
  }
  const fs::path previous = eng::PreviousCopyPath(file);
  Read earlier = ReadOne(previous);
  if (earlier.outcome == Outcome::Refused)
    eng::LogError("SaveManager: the previous copy cannot be used either: " + earlier.error);
  if (earlier.outcome == Outcome::Read) {
    // The refused file's bytes go aside before anything moves over them.
    const bool kept =
        read.outcome == Outcome::Missing || eng::KeepCopyAside(file, ".bad", SystemSave::kKeptCopies).Ok();
    if (kept && eng::RestorePreviousCopy(file)) {
      const std::string what =
          read.outcome == Outcome::Missing ? eng::Paths::ForMessage(file) + " is missing" : read.error;
      eng::LogError("SaveManager: " + what + "; restored from the previous save " + eng::Paths::ForMessage(previous) +
                    " of " + TimeText(earlier.time));
      earlier.restored = true;
      if (earlier.changed) ReportChanged(file);
      return earlier;
    }
  }
  if (read.outcome == Outcome::Refused) KeepDamaged(file);
  return read;
}

void SlotFiles::Mark(int slot, State state) {
  if (slot >= 0 && slot < SystemSave::kSlotCount) states[static_cast<std::size_t>(slot)] = state;
}

SlotFiles::State SlotFiles::StateOf(int slot) {
  return slot >= 0 && slot < SystemSave::kSlotCount ? states[static_cast<std::size_t>(slot)] : State::Unknown;
}

void SlotFiles::FillSummary(const SaveManager& save, SystemSave::UseData& use) {
  if (save.userSaveData) use.maxLevel = save.userSaveData->unLockGameBalance;
  use.fusionNum = save.fusionSaveData ? save.fusionSaveData->FusionNum() : 0;
}

void SlotFiles::RebuildSummary(int slot, const Read& read) {
  if (!SystemSave::body) SystemSave::body = std::make_shared<SystemSave>();
  SystemSave& body = *SystemSave::body;
  if (!body.useDic)
    body.useDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SystemSave::UseData>>>();
  if (!body.saveDic)
    body.saveDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SystemSave::SaveData>>>();
  std::shared_ptr<SystemSave::UseData>& use = (*body.useDic)[slot];
  // A summary that was there keeps its version: the file does not say which build wrote it.
  if (!use) {
    use = std::make_shared<SystemSave::UseData>();
    use->gameVer = SystemSave::verNumSource ? SystemSave::verNumSource() : SystemSave::kVerNum;
  }
  use->playTime = TimeText(read.time);
  if (read.save) FillSummary(*read.save, *use);
  auto record = std::make_shared<SystemSave::SaveData>();
  record->index = slot;
  // Slots are saved in stages only, each of which names its scene in the level record.
  record->isBattle = read.save && read.save->levelSaveData && !read.save->levelSaveData->secenName.empty();
  body.saveDic->Set(slot, std::move(record));
}

int SlotFiles::FindSlots() {
  const fs::path folder = SaveManager::saveFilePath();
  int found = 0, rebuilt = 0;
  for (int slot = 0; slot < SystemSave::kSlotCount; ++slot) {
    const fs::path file = folder / SaveManager::FileName(slot);
    std::error_code ec;
    if (!fs::exists(file, ec) && !fs::exists(eng::PreviousCopyPath(file), ec)) continue;
    ++found;
    const Read read = ReadSlot(slot);
    if (read.outcome != Outcome::Read) {
      if (read.outcome == Outcome::Refused) {
        Mark(slot, State::Damaged);
        eng::LogError("SaveManager: " + read.error + "; slot " + std::to_string(slot) + " is left as it is");
      }
      continue;
    }
    Mark(slot, read.repairs.empty() && !read.changed ? State::Whole : State::Damaged);
    const char* why = read.restored ? " was restored from its previous copy" : StaleSummary(slot, read.time);
    if (!why) continue;
    RebuildSummary(slot, read);
    ++rebuilt;
    eng::Log("SaveManager: " + eng::Paths::ForMessage(file) + why + "; its summary is rebuilt from the file (" +
             TimeText(read.time) + ")");
  }
  if (rebuilt > 0) SystemSave::SaveSystem();
  return found;
}

void SlotFiles::ResetForTests() { states.fill(State::Unknown); }
