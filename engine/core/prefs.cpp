#include "engine/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

bool PreferenceStore::Open(const fs::path& file) {
  file_ = file;
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto j = json::Parse(text.str());
  if (!j || !j->is_object()) {
    fs::path aside = file;
    aside += ".corrupt";
    fs::rename(file, aside, ec);
    Log::Warning("Preferences in " + file.string() + " could not be read; set aside as " + aside.string() +
                 ", starting with defaults.");
    return false;
  }
  for (auto& [key, v] : j->items()) {
    if (v.is_number_integer())
      values_[key] = static_cast<int>(v.get<int64_t>());
    else if (v.is_number())
      values_[key] = static_cast<float>(v.get<double>());
    else if (v.is_string())
      values_[key] = v.get<std::string>();
  }
  return true;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}
void PreferenceStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool PreferenceStore::Save() {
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
  std::string text = j.dump(1, '\t', false, json::Json::error_handler_t::replace);

  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  fs::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Preferences could not be written to " + tmp.string());
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    fs::remove(tmp, ec);
    Log::Error("Preferences could not be written to " + tmp.string());
    return false;
  }
  fs::rename(tmp, file_, ec);
  if (ec) {
    Log::Error("Preferences could not be saved as " + file_.string() + ": " + ec.message());
    return false;
  }
  if (int dfd = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
      dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  return true;
}

fs::path PreferenceStore::DefaultFile() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "ironfield" / "prefs.json";
}

PreferenceStore& Prefs::Store() {
  static PreferenceStore store;
  return store;
}

}  // namespace engine
