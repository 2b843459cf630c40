#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The two log channels. Game texts are passed through unchanged (UTF-8).
enum class LogChannel { Ordinary, Error };

/// Writes to the ordinary channel.
void Log(std::string_view text);
/// Writes to the error channel.
void LogError(std::string_view text);

/// The message of a caught exception ("unknown error" for one that is not a std::exception).
std::string ExceptionText(const std::exception_ptr& error);

/// A sink receives every line. Installing one replaces the default stderr writer until removed.
using LogSink = std::function<void(LogChannel, std::string_view)>;
void SetLogSink(LogSink sink);

/// Collects every line written while it lives; tests use it to assert exact log texts.
/// Lines still go to the previous sink, so nested captures see the same lines.
class LogCapture {
 public:
  struct Line {
    LogChannel channel;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some line on `channel` contains `part`.
  bool Has(std::string_view part, LogChannel channel) const;
  bool HasError(std::string_view part) const { return Has(part, LogChannel::Error); }
  bool HasOrdinary(std::string_view part) const { return Has(part, LogChannel::Ordinary); }
  int Count(std::string_view part) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogSink previous_;
};

}  // namespace eng
