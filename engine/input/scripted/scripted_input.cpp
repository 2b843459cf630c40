/*
 * Turns a text script into a list of timed events and replays them through the static input
 * classes. Parse builds a complete new list and puts it in place only when the whole text was
 * good; Poll then applies what is due and afterwards moves its own frame count and time forward,
 * so the first Poll runs as frame 0 at time 0. That count and time belong to the object, not to
 * the script, and Parse leaves them as they are.
 */
#include "engine/input/scripted/scripted_input.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/clock.hpp"
#include "engine/core/text_format.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/platform/paths.hpp"

namespace eng {
namespace {

// Float frame lengths add up to a hair under the whole seconds they stand for.
constexpr double kTimeSlack = 1e-6;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
  // For "down  Space" this returns "down" and leaves "Space". With one word left, find_first_of
  // gives npos, the word takes it all and rest becomes empty. On an empty rest the word is empty
  // too, which ParseNumber rejects.
  rest = Trim(rest);
  std::size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return word;
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
  if (text.empty()) return false;
  // from_chars accepts a minus sign but no plus sign, so "+5" has to lose its plus first.
  if (text.front() == '+') text.remove_prefix(1);
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that does not fit: "12x" yields 12 with p on the x.
  // Comparing p with the end rejects such text, and also "1.5" read as a frame number.
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  // from_chars also reads "inf" and "nan". A NaN would slip past the caller's check for negative
  // times, since NaN < 0 is false.
  if constexpr (std::is_floating_point_v<N>) return std::isfinite(out);
  return true;
}

}  // namespace

Status ScriptedInput::Parse(std::string_view text) {
  std::vector<Event> parsed;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    std::size_t nl = text.find('\n');
    // Without a final newline nl is npos and the line takes all that remains. Trim also drops the
    // '\r' of Windows line endings.
    std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& why) -> Status {
      return Fail("input script line " + std::to_string(lineNo) + ": " + why + ": \"" + QuoteForMessage(line) + "\"");
    };

    Event e;
    std::string_view rest = line;
    std::string_view when = NextWord(rest);
    // The line is trimmed and not empty, so there is a first word for front() to read.
    if (when.front() == '@') {
      e.byFrame = true;
      if (!ParseNumber(when.substr(1), e.frame) || e.frame < 0) return fail("bad frame number");
    } else if (!ParseNumber(when, e.seconds) || e.seconds < 0) {
      return fail("bad time");
    }

    std::string_view what = NextWord(rest);
    // Both lambdas read on from wherever rest stands, so they must run after the words before
    // their arguments are taken, and they fail on leftover text.
    auto key = [&](Kind kind) -> Status {
      std::string_view name = NextWord(rest);
      auto code = ParseKeyCode(name);
      if (!code || *code == KeyCode::None) return fail("unknown key \"" + QuoteForMessage(name) + "\"");
      if (!rest.empty()) return fail("unexpected text after the key");
      e.kind = kind;
      e.key = *code;
      return Succeeded();
    };
    auto position = [&]() -> Status {
      // The || chain runs left to right and stops at the first failure, so X is read before Y and
      // leftovers are checked last.
      if (!ParseNumber(NextWord(rest), e.position.x) || !ParseNumber(NextWord(rest), e.position.y) || !rest.empty())
        return fail("needs a position X Y");
      return Succeeded();
    };
    if (what == "down") {
      if (Status ok = key(Kind::KeyDown); !ok) return ok;
    } else if (what == "up") {
      if (Status ok = key(Kind::KeyUp); !ok) return ok;
    } else if (what == "touch") {
      if (!ParseNumber(NextWord(rest), e.id) || e.id < 0) return fail("needs a finger id of 0 or more");
      std::string_view phase = NextWord(rest);
      if (phase == "begin")
        e.kind = Kind::TouchBegin;
      else if (phase == "move")
        e.kind = Kind::TouchMove;
      else if (phase == "end")
        e.kind = Kind::TouchEnd;
      else
        return fail("touch needs begin, move or end");
      if (Status ok = position(); !ok) return ok;
    } else if (what == "pointer") {
      e.kind = Kind::PointerMove;
      if (Status ok = position(); !ok) return ok;
    } else if (what == "axis") {
      e.kind = Kind::Axis;
      if (!ParseNumber(NextWord(rest), e.value)) return fail("needs an axis value");
      // The value comes before the name so that the name can be the whole remainder: "axis -0.5
      // 6th Axis" gives -0.5 and "6th Axis".
      if (rest.empty()) return fail("needs an axis name");
      e.text = std::string(rest);
    } else if (what == "pad") {
      std::string_view action = NextWord(rest);
      if (action == "connect") {
        e.kind = Kind::PadConnect;
        if (rest.empty()) return fail("needs a gamepad name");
        e.text = std::string(rest);
      } else if (action == "disconnect") {
        e.kind = Kind::PadDisconnect;
        if (!ParseNumber(NextWord(rest), e.id) || e.id < 0 || !rest.empty()) return fail("needs a slot number");
      } else {
        return fail("pad needs connect or disconnect");
      }
    } else {
      return fail("unknown event \"" + QuoteForMessage(what) + "\"");
    }
    parsed.push_back(std::move(e));
  }
  events_ = std::move(parsed);
  firstPending_ = 0;
  return Succeeded();
}

Status ScriptedInput::LoadFile(const std::filesystem::path& file) {
  const std::string name = Paths::ForMessage(file);
  std::error_code ec;
  // A folder opens as an empty stream, which would replay as an empty script.
  if (std::filesystem::is_directory(file, ec)) return Fail("the input script " + name + " is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot read the input script " + name);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Fail("cannot read the input script " + name);
  // Parse's message already holds the line number and the quoted line; only the file is added
  // here.
  if (Status parsed = Parse(text); !parsed) return Fail(name + ": " + parsed.Error());
  return Succeeded();
}

void ScriptedInput::Poll() {
  // Script lines need not be in time order, so the scan goes past events that are not due. With "2
  // down A" followed by "@0 up B", the second fires on the first Poll while the first waits. The
  // done flag keeps it from firing again, and firstPending_ moves only over the finished events at
  // the front.
  for (std::size_t i = firstPending_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.done) continue;
    // An event at 1 second still fires when the sum has reached only 0.9999995, because the slack
    // lifts it to 1.0000005.
    const bool due = e.byFrame ? e.frame <= frame_ : e.seconds <= elapsed_ + kTimeSlack;
    if (!due) continue;
    e.done = true;
    Apply(e);
  }
  while (firstPending_ < events_.size() && events_[firstPending_].done) ++firstPending_;
  ++frame_;
  elapsed_ += static_cast<double>(Clock::unscaledDelta);
}

bool ScriptedInput::IsFinished() const { return firstPending_ >= events_.size(); }

void ScriptedInput::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::KeyDown: Keys::Press(e.key); break;
    case Kind::KeyUp: Keys::Release(e.key); break;
    case Kind::TouchBegin:
      // A finger takes the pointer when none has it, or when the one that had it is no longer in
      // Touches, for instance after the touches were cleared.
      if (pointerFinger_ < 0 || !Touches::Find(pointerFinger_)) pointerFinger_ = e.id;
      Touches::Begin(e.id, e.position);
      if (e.id == pointerFinger_) {
        Pointer::MoveTo(e.position);
        Pointer::SetPrimary(true);
      }
      break;
    case Kind::TouchMove:
      Touches::Move(e.id, e.position);
      if (e.id == pointerFinger_) Pointer::MoveTo(e.position);
      break;
    case Kind::TouchEnd:
      Touches::End(e.id, e.position);
      if (e.id == pointerFinger_) {
        Pointer::MoveTo(e.position);
        Pointer::SetPrimary(false);
        // Fingers still down do not inherit the pointer; the next one to begin takes it. Script
        // ids are 0 or more, so -1 matches none of them.
        pointerFinger_ = -1;
      }
      break;
    case Kind::PointerMove: Pointer::MoveTo(e.position); break;
    case Kind::Axis: Axes::Set(e.text, e.value); break;
    case Kind::PadConnect: Pads::Connect(e.text); break;
    case Kind::PadDisconnect: Pads::Disconnect(e.id); break;
  }
}

}  // namespace eng
