// The global save under SIGKILL: a game process (system_save_loop.cpp) saves in a loop and is
// killed at seeded random instants, 105 times. After every kill the file reads whole and holds
// the last save that finished, and the next start leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/save/system_save.hpp"
#include "tests/game/framework/save/save_test_util.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// One run of the save loop, its stdin and stdout piped to the test.
class SaveLoop {
 public:
  explicit SaveLoop(const std::filesystem::path& dataDir) {
    const std::string dir = eng::Paths::ToUtf8(dataDir);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      execl(ASHBLADE_SAVE_LOOP_EXE, ASHBLADE_SAVE_LOOP_EXE, dir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~SaveLoop() {
    Kill();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
  }
  SaveLoop(const SaveLoop&) = delete;
  SaveLoop& operator=(const SaveLoop&) = delete;

  /// The next line the loop prints ("ready N" once started, "saved" after its first save);
  /// empty when none comes.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (line.size() < 64) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, 20000) != 1 || read(fromChild_, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }
  void Go() { (void)!write(toChild_, "go\n", 3); }
  /// SIGKILL, then waits for the process, so that its id is free again.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

int TempFilesIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += eng::IsAtomicWriteTemp(entry.path().filename().string());
  return n;
}

class SystemSaveKillTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SystemSave::ResetForTests();
  }
  void TearDown() override {
    SystemSave::ResetForTests();
    HeadlessWorld::TearDown();
  }
};

TEST_F(SystemSaveKillTest, KilledWhileSavingTheFileReadsWholeAndTheNextStartClearsLeftovers) {
  // The first file: slot 0's summary carries the loop's save counter.
  (*SystemSave::body->useDic)[0] = std::make_shared<SystemSave::UseData>();
  ASSERT_TRUE(SystemSave::SaveSystem());
  const auto folder = SystemSave::FilePath().parent_path();
  std::mt19937 rng(20261218);
  constexpr int kKills = 105;
  int counter = 0;
  int killsLeavingTemporaries = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    SaveLoop loop(tempDir);
    const std::string ready = loop.ReadLine();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the save loop did not start: '" << ready << "'";
    // Starting removed what the previous kill left, and found the newest save it had finished.
    ASSERT_EQ(TempFilesIn(folder), 0);
    ASSERT_EQ(std::stoi(ready.substr(6)), counter);
    if (kill == kKills) break;

    // Killed at a random instant of the loop, after at least one save.
    loop.Go();
    ASSERT_EQ(loop.ReadLine(), "saved");
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
    loop.Kill();
    killsLeavingTemporaries += TempFilesIn(folder) > 0;

    eng::nrbf::Repairs repairs;
    auto read = SystemSave::DeserializeWithBinary<SystemSave>(savetest::ReadFile(SystemSave::FilePath()), &repairs);
    ASSERT_TRUE(read && read.Value()) << read.Error();
    ASSERT_TRUE(repairs.empty()) << repairs.front().Text();
    ASSERT_TRUE(read.Value()->useDic && read.Value()->useDic->Find(0));
    const int saved = (*read.Value()->useDic->Find(0))->fusionNum;
    ASSERT_GE(saved, counter) << "a finished save was lost";
    counter = saved;
  }
  EXPECT_GE(counter, kKills);
  RecordProperty("saves", counter);
  RecordProperty("killsLeavingTemporaries", killsLeavingTemporaries);
}

}  // namespace
