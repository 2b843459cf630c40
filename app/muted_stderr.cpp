/*
 * Swaps file descriptor 2 itself, so writes that bypass stdio are muted too; a negative saved_
 * means there is nothing to restore.
 */
#include "app/muted_stderr.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

MutedStderr::MutedStderr(bool mute) {
  if (!mute) return;
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0) return;
  int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0 || ::dup2(sink, STDERR_FILENO) < 0) {
    if (sink >= 0) ::close(sink);
    ::close(saved_);
    saved_ = -1;
    return;
  }
  ::close(sink);
}

MutedStderr::~MutedStderr() {
  if (saved_ < 0) return;
  // Text still buffered must go to /dev/null before the descriptor is swapped back.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}
