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
  if (openedFolders.insert(folder).second) eng::RemoveStaleTempFiles(folder);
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
  // Texts follow the language of whichever global save is live.
  CFG_Text::SetLanguageProvider([] { return static_cast<int>(SystemSetingSaveData::body().languages); });

  OpenFolder(saveFilePath());
  const fs::path file = FilePath();
  const std::string where = eng::Paths::ToUtf8(file);
  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (ReadWholeFile(file, bytes, error)) {
    case ReadResult::Missing: return;
    case ReadResult::Failed:
      fileState = FileState::Unreadable;
      eng::LogError("SystemSave: cannot read " + where + " (" + error + "); keeping the current settings");
      return;
    case ReadResult::Ok: break;
  }
  eng::nrbf::Repairs repairs;
  auto read = DeserializeWithBinary<SystemSave>(bytes, &repairs);
  if (!read || !read.Value()) {
    fileState = FileState::Unreadable;
    eng::LogError("SystemSave: " + where + " is damaged (" +
                  (read ? std::string("no global save in it") : read.Error()) +
                  "); keeping the current settings until the next save");
    return;
  }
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
    auto copy = eng::CopyAside(file, ".bad", kKeptCopies);
    if (!copy) {
      fs::path bad = file;
      bad += ".bad";
      eng::LogError("SystemSave: cannot keep the " +
                    std::string(fileState == FileState::Unreadable ? "unreadable " : "damaged ") +
                    eng::Paths::ToUtf8(file) + " as " + eng::Paths::ToUtf8(bad) + " (" + copy.Error() +
                    "); not saving over it");
      return false;
    }
  }
  if (!eng::WriteFileAtomic(file, bytes.Value())) return false;
  fileState = FileState::Fine;
  eng::Log(eng::Paths::ToUtf8(file));
  return true;
}

bool SystemSave::SaveSystemAuto() {
  if (fileState == FileState::Unreadable) {
    eng::Log("SystemSave: " + eng::Paths::ToUtf8(FilePath()) + " could not be read; it is kept until the player saves");
    return false;
  }
  if (fileState == FileState::Repaired) {
    eng::Log("SystemSave: " + eng::Paths::ToUtf8(FilePath()) + " needed repairs; it is kept until the player saves");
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
  verNumSource = nullptr;
  clockSource = nullptr;
}
