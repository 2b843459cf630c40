#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/result.hpp"
#include "engine/input/input_backend.hpp"
#include "engine/input/key_code.hpp"

namespace eng {

/// Replays timed key, touch, axis and gamepad events from a text script: for tests, bots and
/// the game's `--input FILE` option. One event per line, "WHEN WHAT ARGS"; blank lines and
/// lines starting with '#' are skipped.
///
///   WHEN   seconds of frame time since the first frame ("1.5"), or a frame number ("@90";
///          the first frame is @0). Frame numbers are exact; seconds fire on the first frame
///          whose start is at or past them.
///   down KEY                 key KEY goes down (a key name: A, Space, JoystickButton0, Mouse0)
///   up KEY                   key KEY goes up
///   touch ID begin|move|end X Y   finger ID (0 or more) at screen pixels X, Y (y down); a
///                            finger that lands while no finger drives the pointer drives it
///   pointer X Y              the pointer moves, without a press
///   axis VALUE NAME          axis NAME (which may hold spaces: "6th Axis") reads VALUE
///   pad connect NAME         a gamepad named NAME arrives, in the first free slot
///   pad disconnect SLOT      the gamepad in SLOT goes away
///
/// Events that fall due in the same frame apply in file order, so "down" and "up" of one key
/// in one frame report both edges.
class ScriptedInput : public InputBackend {
 public:
  /// Reads a script; on the first bad line fails naming it (quoted through `QuoteForMessage`),
  /// and the script held before stays.
  Status Parse(std::string_view text);
  /// Parse of a UTF-8 file's content; fails when the file cannot be read (a folder, say).
  Status LoadFile(const std::filesystem::path& file);

  void Poll() override;
  /// Every event has been replayed.
  bool IsFinished() const;

 private:
  enum class Kind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, PointerMove, Axis, PadConnect, PadDisconnect };
  struct Event {
    bool byFrame = false;
    long long frame = 0;
    double seconds = 0;
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int id = 0;  // finger or pad slot
    Vec2 position;
    float value = 0;
    std::string text;  // axis or pad name
    bool done = false;
  };
  void Apply(const Event& e);

  std::vector<Event> events_;
  std::size_t firstPending_ = 0;
  long long frame_ = 0;
  double elapsed_ = 0;
  int pointerFinger_ = -1;
};

}  // namespace eng
