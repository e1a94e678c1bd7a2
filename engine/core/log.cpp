/*
 * Funnels the log calls through Write, which hands the message to the installed sink or, without
 * one, prints it to stderr with a level tag. The sink and the debug switch are process-wide.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine::Log {
namespace {
// A function-local static is ready even when another file's static initialiser logs first.
bool& DebugOn() {
  static bool on = false;
  return on;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

void Write(Level level, const std::string& message) {
  // An empty std::function tests false.
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  const char* tag = level == Level::Info      ? ""
                    : level == Level::Warning ? "warning: "
                    : level == Level::Debug   ? "debug: "
                                              : "error: ";
  std::fprintf(stderr, "%s%s\n", tag, message.c_str());
}
}  // namespace

void Info(const std::string& message) { Write(Level::Info, message); }
void Warning(const std::string& message) { Write(Level::Warning, message); }
void Error(const std::string& message) { Write(Level::Error, message); }
void Debug(const std::string& message) {
  if (DebugOn()) Write(Level::Debug, message);
}
void SetDebug(bool on) { DebugOn() = on; }
bool DebugEnabled() { return DebugOn(); }

Sink SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

}  // namespace engine::Log
