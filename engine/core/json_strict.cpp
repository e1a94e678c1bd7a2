/*
 * Turns outside text into a parsed JSON value, or into a reason for refusing it. ParseLimited runs
 * its cheap checks first (byte count, blank text, nesting depth) and parses only what passes them.
 * ReadTextFile fetches the text under its own byte cap, and LoadStrict in the header chains the
 * two. Reasons are sentence tails such as "is empty", because those callers put the source name
 * and a colon in front.
 */
#include "engine/core/json_strict.h"

#include <charconv>
#include <fstream>
#include <sys/stat.h>

namespace engine::json {

namespace strict {

// Whole values print as integers, so a bound of 3.0 reads "3". The 1e18 limit keeps the cast
// inside long long. Other values take the shortest text that reads back the same, and to_chars
// adds no terminator, hence r.ptr.
std::string NumberText(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e18) return std::to_string(static_cast<long long>(v));
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The rule picks the wording, but lo and hi are already narrowed to the field's type. With a rule
// from 0 to infinity, 300 in a uint8_t gives "must be at most 255".
std::string RangeFault(bool belowLow, double lo, double hi, const Rule& rule) {
  if (std::isfinite(rule.lo) && std::isfinite(rule.hi)) return "must be from " + NumberText(lo) + " to " + NumberText(hi);
  return belowLow ? "must be at least " + NumberText(lo) : "must be at most " + NumberText(hi);
}

}  // namespace strict

namespace {
// The deepest nesting of arrays and objects, found without building anything,
// so a file of a million '[' is refused before the parser allocates for it.
bool DepthWithin(std::string_view text, int maxDepth, size_t& where) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" fails at index 2, which the caller reports as byte 3.
      if (++depth > maxDepth) {
        where = i;
        return false;
      }
    } else if (c == ']' || c == '}') --depth;
  }
  // Mismatched brackets and unclosed strings can get here too; the parser refuses those.
  return true;
}
}  // namespace

std::optional<Json> ParseLimited(std::string_view text, const Limits& limits, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes)
    return fail("is larger than " + std::to_string(limits.maxBytes) + " bytes (" + std::to_string(text.size()) + ")");
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail("is empty");
  size_t where = 0;
  if (!DepthWithin(text, limits.maxDepth, where))
    return fail("nests deeper than " + std::to_string(limits.maxDepth) + " levels (at byte " + std::to_string(where + 1) + ")");
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: reason".
    std::string reason = e.what();
    if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    std::string place;
    if (auto at = std::string(e.what()).find(" at line "); at != std::string::npos) {
      std::string w = e.what();
      auto end = w.find(':', at);
      place = w.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4) + ", ";
    }
    return fail("is not JSON: " + reason + " (" + place + "byte " + std::to_string(e.byte) + ")");
  } catch (const std::exception& e) {
    return fail(std::string("is not JSON: ") + e.what());
  }
}

bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // stat follows links, so a link to a FIFO or a device is refused too, before anything opens it.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return fail("cannot be read (it does not exist or is out of reach)");
  if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<uint64_t>(st.st_size) > maxBytes)
    return fail("is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be opened");
  std::string read;
  read.resize(static_cast<size_t>(st.st_size));
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  // A file that shrank after the stat gives a short count here.
  if (in.gcount() != static_cast<std::streamsize>(read.size())) return fail("cannot be read to its end");
  // A file that grew since the stat is refused rather than read in part.
  if (in.peek() != std::char_traits<char>::eof()) return fail("changed while it was read");
  // Assigned last, so a failed read leaves the caller's string as it was.
  text = std::move(read);
  return true;
}

}  // namespace engine::json
