/*
 * Passes each log line to one replaceable sink under one mutex, starting with the console writer.
 * A capture records lines by standing in for the current sink, which it saves and puts back when
 * destroyed. Nested captures must therefore end in reverse order of creation.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// The save worker thread may log, so the sink is guarded.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

void DefaultSink(LogChannel channel, std::string_view text) {
  std::FILE* out = channel == LogChannel::Error ? stderr : stdout;
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(out, "%s%.*s\n", channel == LogChannel::Error ? "[error] " : "", static_cast<int>(text.size()),
               text.data());
  std::fflush(out);
}

LogSink& Sink() {
  static LogSink sink = DefaultSink;
  return sink;
}

void Write(LogChannel channel, std::string_view text) {
  // The lock stays held while the sink runs, so a sink must not log or install another sink: this
  // mutex is not recursive.
  std::lock_guard lock(SinkMutex());
  if (Sink()) Sink()(channel, text);
}

}  // namespace

std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void Log(std::string_view text) { Write(LogChannel::Ordinary, text); }
void LogError(std::string_view text) { Write(LogChannel::Error, text); }

void SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  // An empty sink brings the default writer back.
  Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
}

LogCapture::LogCapture() {
  std::lock_guard lock(SinkMutex());
  previous_ = Sink();
  // Captured lines are not echoed by the default writer, keeping test output readable;
  // an outer capture still sees them.
  const bool forward = previous_.target<void (*)(LogChannel, std::string_view)>() == nullptr;
  // The lambda holds this, which is why a capture cannot be copied.
  Sink() = [this, forward](LogChannel channel, std::string_view text) {
    lines_.push_back({channel, std::string(text)});
    if (forward && previous_) previous_(channel, text);
  };
}

LogCapture::~LogCapture() {
  std::lock_guard lock(SinkMutex());
  Sink() = previous_;
}

bool LogCapture::Has(std::string_view part, LogChannel channel) const {
  for (const auto& line : lines_)
    if (line.channel == channel && line.text.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view part) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.text.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
