// The key-value preference store: integers, floats and strings.
//
// Kept in one JSON file (by default under $XDG_DATA_HOME/ironfield), written
// atomically: a temporary file, flushed to disk, then renamed over the old one,
// so a crash mid-write leaves the previous file whole, and only when a value
// changed. A file that does not parse is set aside (".corrupt", then
// ".corrupt.2" and on: older ones are kept) and the store starts empty, with a
// message. A file that cannot be read or set aside, or is no regular file (a
// folder, a FIFO, a device, a link to one), is reported and left untouched: the
// store then runs in memory and never writes. A store that was never opened
// lives in memory only (tests, tools).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  /// Backs the store with a file and loads it. False when the file could not be
  /// used: set aside (saving writes a fresh file), or unreadable (the store then
  /// stays in memory and saving writes nothing); the reason is logged.
  bool Open(const std::filesystem::path& file);
  /// The file could not be used; saving leaves it alone.
  bool inMemoryOnly() const { return inMemoryOnly_; }
  const std::filesystem::path& file() const { return file_; }

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes the file when anything changed since the last write. False on an I/O
  /// failure, and when the store keeps to memory because its file was unusable.
  bool Save();
  bool dirty() const { return dirty_; }

  /// $XDG_DATA_HOME/ironfield/prefs.json, else ~/.local/share/ironfield/prefs.json.
  static std::filesystem::path DefaultFile();

  /// The store holds a few settings and the saved progress: tens of kilobytes.
  static constexpr size_t MAX_FILE_BYTES = 4u << 20;
  /// Set-aside copies kept beside the file before setting aside fails.
  static constexpr int MAX_SET_ASIDE = 99;

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(const std::string& key, Value value);
  std::map<std::string, Value> values_;
  std::filesystem::path file_;
  bool dirty_ = false;
  bool inMemoryOnly_ = false;
};

/// The application's store.
namespace Prefs {
PreferenceStore& Store();
inline int GetInt(const std::string& k, int d = 0) { return Store().GetInt(k, d); }
inline float GetFloat(const std::string& k, float d = 0.0f) { return Store().GetFloat(k, d); }
inline std::string GetString(const std::string& k, const std::string& d = "") { return Store().GetString(k, d); }
inline void SetInt(const std::string& k, int v) { Store().SetInt(k, v); }
inline void SetFloat(const std::string& k, float v) { Store().SetFloat(k, v); }
inline void SetString(const std::string& k, const std::string& v) { Store().SetString(k, v); }
inline bool HasKey(const std::string& k) { return Store().HasKey(k); }
inline void DeleteKey(const std::string& k) { Store().DeleteKey(k); }
inline void DeleteAll() { Store().DeleteAll(); }
inline bool Save() { return Store().Save(); }
}  // namespace Prefs

}  // namespace engine
