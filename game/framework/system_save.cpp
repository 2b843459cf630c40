#include "game/framework/system_save.hpp"

#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/save_library.hpp"
#include "game/framework/sundries.hpp"

namespace fs = std::filesystem;

std::shared_ptr<SystemSave> SystemSave::body = std::make_shared<SystemSave>();

namespace {

// A global save is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// What the last load found in the file on disk, until a save replaces it.
enum class FileState { Fine, Repaired, Unreadable };
FileState fileState = FileState::Fine;

// Save folders whose leftover temporary files this process has cleared.
std::set<fs::path> openedFolders;

void OpenFolder(const fs::path& folder) {
  if (openedFolders.insert(folder).second) eng::RemoveStaleSaveTemps(folder);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const fs::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return ReadResult::Missing;
  if (!fs::is_regular_file(status)) {
    error = "not a file";
    return ReadResult::Failed;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return ReadResult::Failed;
  }
  if (size > kMaxFileBytes) {
    error = std::to_string(size) + " bytes is too large";
    return ReadResult::Failed;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return ReadResult::Failed;
  }
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "read failed";
    return ReadResult::Failed;
  }
  return ReadResult::Ok;
}

// The files around the global save: its digest, its previous copy and the copies of a damaged one.

// The file on disk read whole at the last load, or was written since: the next save keeps it
// as the previous copy.
bool fileWhole = false;

// Save folders whose slot files this process has compared with their summaries, and how many
// slot files the last one held.
std::set<fs::path> checkedFolders;
int slotFilesFound = 0;

// A damaged file's bytes go aside at once, not only when a save replaces it; read again before
// that, it is not copied twice.
void KeepDamaged(const fs::path& file) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) (void)eng::KeepCopyAside(file, ".bad", SystemSave::kKeptCopies);
}

// Another program (.NET's formatter, say) may write the same save with other bytes; the digest
// also stands for the bytes this game writes of what the file holds.
bool ChangedOutside(const fs::path& file, bool differs, const std::shared_ptr<SystemSave>& read,
                    const std::string& where) {
  if (!differs) return false;
  auto again = eng::nrbf::Serialize(read);
  if (again && eng::CheckDigest(file, again.Value()) == eng::DigestCheck::Matches) return false;
  eng::LogError("SystemSave: " + where +
                " was changed outside the game or damaged (its digest does not match); it is read as usual");
  return true;
}

// Puts the previous copy in the place of a file the load refused, when the copy reads; the
// refused file is kept aside first, and nothing moves if that fails.
bool RestorePrevious(const fs::path& file, const std::string& why) {
  const fs::path previous = eng::PreviousCopyPath(file);
  const std::string where = eng::Paths::ForMessage(file), from = eng::Paths::ForMessage(previous);
  std::vector<std::uint8_t> bytes;
  std::string error;
  const ReadResult result = ReadWholeFile(previous, bytes, error);
  if (result == ReadResult::Missing) return false;
  if (result == ReadResult::Ok) {
    auto read = SystemSave::DeserializeWithBinary<SystemSave>(bytes);
    if (!read || !read.Value()) error = read ? "no global save in it" : read.Error();
  }
  if (!error.empty()) {
    eng::LogError("SystemSave: the previous copy " + from + " cannot be read either (" + error + ")");
    return false;
  }
  std::error_code ec;
  if (fs::exists(file, ec) && !eng::KeepCopyAside(file, ".bad", SystemSave::kKeptCopies)) return false;
  if (!eng::RestorePreviousCopy(file)) return false;
  eng::LogError("SystemSave: " + where + " could not be read (" + why + "); restored from the previous save " + from);
  return true;
}

}  // namespace

SystemSave::SystemSave()
    : systemSetingSaveData(std::make_shared<SystemSetingSaveData>()),
      saveDic(std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SaveData>>>()),
      useState(std::make_shared<eng::Dictionary<std::int32_t, bool>>()),
      useDic(std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<UseData>>>()) {}

void SystemSave::RegisterTypes() {
  using namespace eng::nrbf;
  using Seting = SystemSetingSaveData;
  static const bool done = [] {
    RegisterEnum<eng::KeyCode>("KeyCode", kGameLibrary);
    RegisterEnum<CFG_Text::Languages>("CFG_Text+Languages", kGameLibrary);
    RegisterStruct<Seting::ViewSeting>("SystemSetingSaveData+ViewSeting", kGameLibrary)
        .Member("viewRate", &Seting::ViewSeting::viewRate)
        .Member("isFullView", &Seting::ViewSeting::isFullView);
    RegisterStruct<Seting::GameSeting>("SystemSetingSaveData+GameSeting", kGameLibrary)
        .Member("bgmVoice", &Seting::GameSeting::bgmVoice)
        .Member("eftVoice", &Seting::GameSeting::eftVoice);
    auto input = RegisterStruct<Seting::InputSeting>("SystemSetingSaveData+InputSeting", kGameLibrary);
    for (const auto& b : Seting::InputSeting::Bindings()) input.Member(b.name, b.field);
    input.Member("isChangeRTLT", &Seting::InputSeting::isChangeRTLT);
    RegisterClass<Seting>("SystemSetingSaveData", kGameLibrary)
        .Member("viewSeting", &Seting::viewSeting)
        .Member("gameSeting", &Seting::gameSeting)
        .Member("inputSeting", &Seting::inputSeting)
        .Member("languages", &Seting::languages);
    RegisterClass<SaveData>("SystemSave+SaveData", kGameLibrary)
        .Member("index", &SaveData::index)
        .Member("isBattle", &SaveData::isBattle);
    RegisterClass<UseData>("SystemSave+UseData", kGameLibrary)
        .Member("playTime", &UseData::playTime)
        .Member("maxLevel", &UseData::maxLevel)
        .Member("fusionNum", &UseData::fusionNum)
        .Member("gameVer", &UseData::gameVer);
    RegisterClass<SystemSave>("SystemSave", kGameLibrary)
        .Member("systemSetingSaveData", &SystemSave::systemSetingSaveData)
        .Member("selectSaveDataIndex", &SystemSave::selectSaveDataIndex)
        .Member("saveDic", &SystemSave::saveDic)
        .Member("useState", &SystemSave::useState)
        .Member("useDic", &SystemSave::useDic);
    return true;
  }();
  (void)done;
}

fs::path SystemSave::saveFilePath() { return eng::Paths::PersistentDataPath() / "Datas" / "SaveData"; }

fs::path SystemSave::FilePath() { return saveFilePath() / kFileName; }

bool SystemSave::IsFileUnreadable() { return fileState == FileState::Unreadable; }

bool SystemSave::IsFileDamaged() { return fileState != FileState::Fine; }

void SystemSave::LoadSystem() {
  LoadFile();
  // Once a process, after the global save is read: a slot saved after it (the game was stopped
  // in between) or put back from its previous copy gets its summary from the file.
  if (findSlotFiles && checkedFolders.insert(saveFilePath()).second) slotFilesFound = findSlotFiles();
}

bool SystemSave::IsFirstStart() {
  if (!body) return false;
  if (body->selectSaveDataIndex == -1) return true;
  std::error_code ec;
  if (fs::exists(FilePath(), ec) || fs::exists(eng::PreviousCopyPath(FilePath()), ec)) return false;
  return slotFilesFound == 0;
}

void SystemSave::LoadFile() {
  // Texts follow the language of whichever global save is live.
  CFG_Text::SetLanguageProvider([] { return static_cast<int>(SystemSetingSaveData::body().languages); });

  OpenFolder(saveFilePath());
  const fs::path file = FilePath();
  const std::string where = eng::Paths::ForMessage(file);
  std::vector<std::uint8_t> bytes;
  std::string error;
  fileWhole = false;
  switch (ReadWholeFile(file, bytes, error)) {
    case ReadResult::Missing:
      if (RestorePrevious(file, "it is missing")) LoadFile();
      return;
    case ReadResult::Failed:
      if (RestorePrevious(file, error)) {
        LoadFile();
        return;
      }
      fileState = FileState::Unreadable;
      eng::LogError("SystemSave: cannot read " + where + " (" + error + "); keeping the current settings");
      KeepDamaged(file);
      return;
    case ReadResult::Ok: break;
  }
  const bool differs = eng::CheckDigest(file, bytes) == eng::DigestCheck::Differs;
  eng::nrbf::Repairs repairs;
  auto read = DeserializeWithBinary<SystemSave>(bytes, &repairs);
  if (!read || !read.Value()) {
    const std::string why = read ? std::string("no global save in it") : read.Error();
    if (RestorePrevious(file, why)) {
      LoadFile();
      return;
    }
    fileState = FileState::Unreadable;
    eng::LogError("SystemSave: " + where + " is damaged (" + why +
                  "); keeping the current settings until the next save");
    KeepDamaged(file);
    return;
  }
  const bool changed = ChangedOutside(file, differs, read.Value(), where);
  for (const eng::nrbf::Repair& repair : repairs) eng::LogError("SystemSave: " + where + ": " + repair.Text());
  body = std::move(read).Value();
  // A file from before settings existed.
  if (!body->systemSetingSaveData) body->systemSetingSaveData = std::make_shared<SystemSetingSaveData>();
  const std::vector<std::string> fixes = body->systemSetingSaveData->Repair();
  for (const std::string& fix : fixes) eng::LogError("SystemSave: " + where + ": mended setting " + fix);
  const bool slotFixed = body->selectSaveDataIndex < 0 || body->selectSaveDataIndex >= kSlotCount;
  if (slotFixed) {
    eng::LogError("SystemSave: " + where + ": mended selectSaveDataIndex " + std::to_string(body->selectSaveDataIndex) +
                  " -> 0");
    body->selectSaveDataIndex = 0;
  }
  const std::vector<std::string> slotListFixes = body->RepairSlotLists();
  for (const std::string& fix : slotListFixes) eng::LogError("SystemSave: " + where + ": mended " + fix);
  const bool repaired = !repairs.empty() || !fixes.empty() || slotFixed || !slotListFixes.empty();
  fileState = repaired ? FileState::Repaired : FileState::Fine;
  if (repaired)
    eng::LogError("SystemSave: " + where + " needed repairs; it is kept and copied aside before the next save");
  fileWhole = !repaired && !changed;
  if (repaired || changed) KeepDamaged(file);
}

std::optional<SystemSetingSaveData::ViewSeting> SystemSave::PeekViewSeting() {
  for (const fs::path& file : {FilePath(), eng::PreviousCopyPath(FilePath())}) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (ReadWholeFile(file, bytes, error) != ReadResult::Ok) continue;
    auto read = DeserializeWithBinary<SystemSave>(bytes);
    if (!read || !read.Value()) continue;
    if (!read.Value()->systemSetingSaveData) return SystemSetingSaveData::ViewSeting{};
    SystemSetingSaveData settings = *read.Value()->systemSetingSaveData;
    (void)settings.Repair();
    return settings.viewSeting;
  }
  return std::nullopt;
}

bool SystemSave::SaveSystem() {
  RegisterTypes();
  if (!body) body = std::make_shared<SystemSave>();
  auto bytes = eng::nrbf::Serialize(body);
  if (!bytes) {
    eng::LogError("SystemSave: cannot serialise the global save: " + bytes.Error());
    return false;
  }
  OpenFolder(saveFilePath());
  const fs::path file = FilePath();
  std::error_code ec;
  if (fileState != FileState::Fine && fs::exists(file, ec)) {
    // The player saves over a file we could not read whole: keep its bytes for whoever wants them.
    auto copy = eng::KeepCopyAside(file, ".bad", kKeptCopies);
    if (!copy) {
      fs::path bad = file;
      bad += ".bad";
      eng::LogError("SystemSave: cannot keep the " +
                    std::string(fileState == FileState::Unreadable ? "unreadable " : "damaged ") +
                    eng::Paths::ForMessage(file) + " as " + eng::Paths::ForMessage(bad) + " (" + copy.Error() +
                    "); not saving over it");
      return false;
    }
  }
  if (!eng::WriteSaveFile(file, bytes.Value(), fileWhole && fileState == FileState::Fine)) return false;
  fileState = FileState::Fine;
  fileWhole = true;
  eng::Log(eng::Paths::ForMessage(file));
  return true;
}

bool SystemSave::SaveSystemAuto() {
  if (fileState == FileState::Unreadable) {
    eng::Log("SystemSave: " + eng::Paths::ForMessage(FilePath()) +
             " could not be read; it is kept until the player saves");
    return false;
  }
  if (fileState == FileState::Repaired) {
    eng::Log("SystemSave: " + eng::Paths::ForMessage(FilePath()) +
             " needed repairs; it is kept until the player saves");
    return false;
  }
  return SaveSystem();
}

void SystemSave::SaveGame(int index, int type, const std::function<void()>& action) {
  (void)type;
  if (!body) body = std::make_shared<SystemSave>();
  if (!body->useDic) body->useDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<UseData>>>();
  if (!body->saveDic) body->saveDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SaveData>>>();

  // The title and save-slot windows make the summary first; a missing one is made here
  // instead of losing the save's record.
  std::shared_ptr<UseData>& use = (*body->useDic)[index];
  if (!use) use = std::make_shared<UseData>();
  const auto now = clockSource ? clockSource() : std::chrono::system_clock::now();
  use->playTime = Sundries::ChangeStamp2Time(
      static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()));
  if (slotSummarySource) slotSummarySource(*use);
  use->gameVer = verNumSource ? verNumSource() : kVerNum;

  auto record = std::make_shared<SaveData>();
  record->index = index;
  const GameManager* gm = GameManager::instance();
  record->isBattle = gm && gm->managerType == GameManager::ManagerType::Battle;
  body->saveDic->Set(index, std::move(record));

  SaveSystem();
  if (action) action();
}

std::shared_ptr<SystemSave::SaveData> SystemSave::GetSaveData(int index) {
  if (!body || !body->saveDic) return nullptr;
  const std::shared_ptr<SaveData>* found = body->saveDic->Find(index);
  return found ? *found : nullptr;
}

void SystemSave::ResetForTests() {
  body = std::make_shared<SystemSave>();
  fileState = FileState::Fine;
  openedFolders.clear();
  fileWhole = false;
  checkedFolders.clear();
  slotFilesFound = 0;
  verNumSource = nullptr;
  clockSource = nullptr;
}
