// The debug log: lines to stderr, or to a sink that tests install.
#pragma once

#include <functional>
#include <string>

namespace engine {

namespace Log {
enum class Level { Info, Warning, Error, Debug };
using Sink = std::function<void(Level, const std::string&)>;

void Info(const std::string& message);
void Warning(const std::string& message);
void Error(const std::string& message);
/// A developer's line: written only while debug lines are on (off by default).
void Debug(const std::string& message);
void SetDebug(bool on);
bool DebugEnabled();
/// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
Sink SetSink(Sink sink);
}  // namespace Log

}  // namespace engine
