/*
 * Keeps typed settings in a map and mirrors them to a JSON file. Open chooses the file, loads it
 * and decides whether later saves may touch it: an unreadable file switches the store to memory
 * only, while one with bad content is moved aside so that a new one can take its place. Setters
 * change only the map and a dirty flag; nothing reaches the disk until Save. Save writes a
 * temporary file, syncs it and renames it over the old one, so a failed write leaves the previous
 * settings in place.
 */
#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/json.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
/// What errno says, in words.
std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

/// The first free name of prefs.json.corrupt, prefs.json.corrupt.2, ...: an older
/// set-aside file is never replaced. Linked, not renamed, so an existing name is
/// refused atomically; false with the reason when no name can be made.
bool SetAside(const fs::path& file, fs::path& aside, std::string& why) {
  for (int n = 1; n <= PreferenceStore::MAX_SET_ASIDE; ++n) {
    aside = file;
    aside += n == 1 ? ".corrupt" : ".corrupt." + std::to_string(n);
    // Linking before unlinking means the content has a name at every moment.
    if (::link(file.c_str(), aside.c_str()) == 0) {
      if (::unlink(file.c_str()) == 0) return true;
      // Taken before the next unlink can overwrite errno. That unlink drops the new name, so the
      // file is not left under two.
      why = Reason(errno);
      ::unlink(aside.c_str());
      return false;
    }
    const int linkError = errno;
    if (linkError == EEXIST) continue;
    if (linkError == EPERM || linkError == EOPNOTSUPP) {
      // Perhaps a file system without hard links: a rename to a name that is free.
      struct stat st {};
      // lstat does not follow links, so even a dangling link counts as a taken name.
      if (::lstat(aside.c_str(), &st) == 0) continue;
      if (::rename(file.c_str(), aside.c_str()) == 0) return true;
    }
    // errno comes from link, or from rename when that was tried.
    why = Reason(errno);
    return false;
  }
  why = "there are already " + std::to_string(PreferenceStore::MAX_SET_ASIDE) + " set-aside files";
  return false;
}
}  // namespace

bool PreferenceStore::Open(const fs::path& file) {
  file_ = file;
  // All state is reset, so opening a second file carries nothing over from the first.
  values_.clear();
  dirty_ = false;
  inMemoryOnly_ = false;
  auto keepInMemory = [&](const std::string& why) {
    inMemoryOnly_ = true;
    Log::Error("The preference file " + file.string() + " " + why +
               "; the game runs with defaults kept in memory and leaves the file as it is.");
    return false;
  };
  // Looked at before anything opens it: a FIFO or a device (or a link to one)
  // would block or never end, so only a regular file is read.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // a first start: the file is made on the first save
    return keepInMemory("cannot be reached (" + Reason(errno) + ")");
  }
  if (S_ISDIR(st.st_mode)) return keepInMemory("is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return keepInMemory("is not a regular file");
  // The size seen here is only a snapshot, so the read below is given the same limit.
  if (static_cast<uint64_t>(st.st_size) > MAX_FILE_BYTES)
    return keepInMemory("is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
  std::string text, why;
  if (!json::ReadTextFile(file, MAX_FILE_BYTES, text, &why)) return keepInMemory(why);

  json::Limits caps;
  caps.maxBytes = MAX_FILE_BYTES;
  caps.maxDepth = 4;
  auto j = json::ParseLimited(text, caps, &why);
  // Valid JSON of another kind, such as an array, is handled like a parse error.
  if (j && !j->is_object()) {
    j.reset();
    why = "does not hold a JSON object";
  }
  if (!j) {
    fs::path aside;
    std::string failed;
    // A file that cannot be moved must also block saving, or Save would rename over it.
    if (!SetAside(file, aside, failed))
      return keepInMemory(why + ", and could not be set aside (" + failed + ")");
    Log::Warning("The preference file " + file.string() + " " + why + "; set aside as " + aside.string() +
                 ", starting with defaults.");
    // False reports the lost settings, yet the store still works: inMemoryOnly_ stays false, so
    // the next changed value can be saved to a new file.
    return false;
  }
  for (auto& [key, v] : j->items()) {
    if (v.is_number_integer()) {
      // Beyond an integer's range the value is clamped, and said so, never wrapped.
      const bool above = v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                                : v.get<int64_t>() > INT_MAX;
      // Unsigned values are compared as uint64_t, since a huge one would turn negative as int64_t.
      // 3000000000 is read as 2147483647 and -3000000000 as -2147483648.
      const bool below = !v.is_number_unsigned() && v.get<int64_t>() < INT_MIN;
      if (above || below) {
        values_[key] = above ? INT_MAX : INT_MIN;
        Log::Warning("The preference file " + file.string() + ": \"" + key + "\" is " + v.dump() +
                     ", beyond the range of an integer; read as " + std::to_string(above ? INT_MAX : INT_MIN) + ".");
      } else {
        values_[key] = static_cast<int>(v.get<int64_t>());
      }
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      // Converting such a double, 1e39 for example, to float would be undefined behaviour, so the
      // key is dropped before the cast.
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Log::Warning("The preference file " + file.string() + ": \"" + key + "\" is " + v.dump() +
                     ", beyond the range of a float; left out.");
        continue;
      }
      values_[key] = static_cast<float>(d);
    } else if (v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      Log::Warning("The preference file " + file.string() + ": \"" + key + "\" holds " + std::string(v.type_name()) +
                   ", which the store does not keep; left out.");
    }
  }
  // Loading bypasses Set and leaves dirty_ false, so clamped or skipped entries stay in the file
  // until some later change is saved.
  return true;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Types are not converted: a key stored as a float gives the fallback here.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A file holding 1 instead of 1.0 loads as an int, so this returns the fallback for it.
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void PreferenceStore::Set(const std::string& key, Value value) {
  // Setting what is already there changes nothing, so nothing is written for it.
  auto it = values_.find(key);
  // Variant equality compares the type too, so int 1 over float 1.0 counts as a change.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}
void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}
void PreferenceStore::DeleteAll() {
  // Tested before the clear, so emptying an empty store causes no write.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool PreferenceStore::Save() {
  if (inMemoryOnly_) return false;  // the file was unusable; it is never overwritten
  // Having no file or no changes counts as success.
  if (file_.empty() || !dirty_) return true;
  json::Json j = json::Json::object();
  for (auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      j[key] = *i;
    else if (auto* f = std::get_if<float>(&v))
      j[key] = json::FloatToDouble(*f);
    else
      j[key] = std::get<std::string>(v);
  }
  // Invalid UTF-8 in a string is replaced; the default handler would throw.
  std::string text = j.dump(1, '\t', false, json::Json::error_handler_t::replace);

  std::error_code ec;
  // An error here is not checked, because the open below then fails and is reported.
  fs::create_directories(file_.parent_path(), ec);
  fs::path tmp = file_;
  tmp += ".tmp";
  // A fresh temporary, never whatever stands at its name (a link, a FIFO).
  fs::remove(tmp, ec);
  // O_EXCL refuses a name that reappeared after the removal, and 0600 keeps the file private to
  // its owner.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Preferences could not be written to " + tmp.string() + ": " + Reason(errno) + ".");
    return false;
  }
  size_t done = 0;
  int error = 0;
  // write may take only part of the text, so done marks where the next call resumes.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk rather than looping
      // forever.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Synced before the rename, or a crash could leave the final name on incomplete data. The first
  // error is the one kept.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) {
    fs::remove(tmp, ec);
    Log::Error("Preferences could not be written to " + tmp.string() + ": " + Reason(error) + "; " +
               file_.string() + " is left as it was.");
    return false;
  }
  fs::rename(tmp, file_, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    Log::Error("Preferences could not be saved as " + file_.string() + ": " + ec.message() + "; it is left as it was.");
    return false;
  }
  // Syncing the folder makes the rename itself durable. Its result is ignored, as the new file is
  // already in place.
  if (int dfd = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
      dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Cleared only after the rename, so a failed save is tried again by the next call.
  dirty_ = false;
  return true;
}

fs::path PreferenceStore::DefaultFile() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // An empty or relative XDG_DATA_HOME is ignored, as it would depend on the working directory.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at the working directory: ./.local/share/ironfield/prefs.json.
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "ironfield" / "prefs.json";
}

PreferenceStore& Prefs::Store() {
  // Created on first use and not yet opened; until Open is called, Save returns true without
  // writing.
  static PreferenceStore store;
  return store;
}

}  // namespace engine
