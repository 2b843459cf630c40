/*
 * Builds a C# program with mcs when it is out of date, runs it under mono and hands out folders
 * for test files. MonoPeer comes first: its path is what RunPeer takes, and an empty path means
 * the caller has no peer to run. Nothing is remembered in memory; the files in the build folder
 * are the only state.
 */
#include "tests/engine/serial/mono_peer.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sample {
namespace {

bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

std::string MonoPeer(std::string& whyNot) {
  if (!OnPath("mcs") || !OnPath("mono")) {
    whyNot = "mcs or mono not on PATH (scripts/setup installs mono-mcs and mono-runtime)";
    return {};
  }
  const fs::path source = ASHBLADE_SERIAL_PEER_SOURCE;
  const fs::path dir = ASHBLADE_SERIAL_PEER_DIR;
  // The assembly takes the file's name, and saved records name that assembly.
  const std::string exeName = source.stem().string() + ".exe";
  const fs::path exe = dir / exeName;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // An equal time counts as up to date, so only a newer source is compiled again.
  if (fs::exists(exe, ec) && fs::last_write_time(exe, ec) >= fs::last_write_time(source, ec)) return exe.string();
  // Tests run in parallel processes: each compiles into its own folder, then renames.
  const fs::path temp = dir / ("build-" + std::to_string(::getpid()));
  fs::create_directories(temp, ec);
  const std::string command = "mcs -nologo -out:'" + (temp / exeName).string() + "' '" + source.string() + "' >'" +
                              (temp / "mcs.log").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    // The temporary folder is left in place on this path, because the message points to the log
    // inside it.
    whyNot = "mcs failed, see " + (temp / "mcs.log").string();
    return {};
  }
  // The rename puts a finished exe in place in one step, so another process does not see a
  // half-written one. It must come before the folder it moves out of is removed.
  fs::rename(temp / exeName, exe, ec);
  fs::remove_all(temp, ec);
  // Errors of the rename are not looked at; what counts is that an exe is there, even if another
  // process put it there.
  if (!fs::exists(exe)) {
    whyNot = exeName + " missing after compiling";
    return {};
  }
  return exe.string();
}

int RunPeer(const std::string& exe, const std::string& args, std::string& output) {
  output.clear();
  const std::string command = "mono '" + exe + "' " + args;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A program ended by a signal also gives -1. A missing mono does not: the shell starts and
  // reports 127.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ScratchDir(const std::string& name) {
  const fs::path dir = fs::path(ASHBLADE_SERIAL_PEER_DIR) / "scratch" / (name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  // Clears what an earlier call with this name, or an earlier process with the same id, left
  // behind.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace sample
