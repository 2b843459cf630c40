#pragma once
// Finds mono and compiles interop/SampleGame.cs into the build folder, for the interop test and
// the benchmark. Without mcs or mono on PATH the peer is simply absent.
#include <string>

namespace sample {

/// The compiled SampleGame.exe (built once, reused while newer than its source), or empty with
/// `whyNot` saying what is missing.
std::string MonoPeer(std::string& whyNot);

/// Runs `mono EXE ARGS`, collecting standard output; returns the exit status (-1 when it could
/// not be started).
int RunPeer(const std::string& exe, const std::string& args, std::string& output);

/// A fresh empty folder under the build folder for one test's files.
std::string ScratchDir(const std::string& name);

}  // namespace sample
