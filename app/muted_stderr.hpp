#pragma once

/// While alive, whatever the process writes to stderr is thrown away; the old stderr comes
/// back on destruction. For the set-up of libraries that print their own complaints (ALSA
/// without a sound card, Wayland without a runtime folder) when SDL already reports the
/// failure. Not for use while other threads may log: stderr is process-wide.
class MutedStderr {
 public:
  /// Mutes when `mute` is true; otherwise does nothing.
  explicit MutedStderr(bool mute);
  ~MutedStderr();
  MutedStderr(const MutedStderr&) = delete;
  MutedStderr& operator=(const MutedStderr&) = delete;

 private:
  int saved_ = -1;  // the real stderr while muted
};
