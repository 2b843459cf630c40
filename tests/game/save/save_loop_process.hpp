#pragma once
// A save loop program run as a child process for the kill tests: its stdin and stdout piped to
// the test, killed with SIGKILL at the test's chosen instant.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"

namespace savetest {

class SaveLoopProcess {
 public:
  /// Starts `exe` with the data folder as its first argument and `mode`, when given, as its second.
  SaveLoopProcess(const char* exe, const std::filesystem::path& dataDir, const char* mode = nullptr) {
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
      execl(exe, exe, dir.c_str(), mode, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~SaveLoopProcess() {
    Kill();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
  }
  SaveLoopProcess(const SaveLoopProcess&) = delete;
  SaveLoopProcess& operator=(const SaveLoopProcess&) = delete;

  /// The next line the loop prints, waiting up to `ms`; empty when none comes.
  std::string ReadLine(int ms = 20000) {
    std::string line;
    char c = 0;
    while (line.size() < 64) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, ms) != 1 || read(fromChild_, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }
  /// Lets the loop start saving.
  void Go() { (void)!write(toChild_, "go\n", 3); }
  /// Waits for the process to end on its own: its exit code, or -1 when it did not exit.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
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

/// Temporary files of the atomic write left in `folder`.
inline int TempFilesIn(const std::filesystem::path& folder) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    n += eng::IsAtomicWriteTemp(entry.path().filename().string());
  return n;
}

}  // namespace savetest
