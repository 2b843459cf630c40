#pragma once
// Finds mono and compiles the peer source ASHBLADE_SERIAL_PEER_SOURCE (interop/SampleGame.cs for
// the serial tests and benchmark) into ASHBLADE_SERIAL_PEER_DIR as an exe named after the source.
// Without mcs or mono on PATH the peer is simply absent.
#include <string>

namespace sample {

/// The compiled peer, e.g. SampleGame.exe (built once, reused while newer than its source), or
/// empty with `whyNot` saying what is missing.
std::string MonoPeer(std::string& whyNot);

/// Runs `mono EXE ARGS`, collecting standard output; returns the exit status (-1 when it could
/// not be started).
int RunPeer(const std::string& exe, const std::string& args, std::string& output);

/// A fresh empty folder under the build folder for one test's files.
std::string ScratchDir(const std::string& name);

}  // namespace sample
