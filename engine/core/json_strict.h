// The strict reader of outside JSON: authored content, battle set-ups, and any
// other file a person or a program outside the game wrote.
//
// It reads the same `Fields()` records as json.h, but refuses instead of
// guessing: a missing field (unless marked optional), a member the record does
// not have, a value of the wrong type, a number outside its field's range or its
// C++ type, text that is not JSON, text that is too large or nests too deep. The
// first fault gives one message with the source and the field's path
// ("battles/duel.json: enemies[1].faction must be from 0 to 3"); the record is
// left untouched. Nothing is logged here: the caller logs the message once.
//
// A record declares optional fields and ranges with a third argument:
//   v("size", size, json::Range(0, 2));
//   v("technologies", technologies, json::Optional());
//   v("resources", resources, json::AtLeast(0).Optional());
// For an array the range applies to its elements and `Items` to its length.
// A std::optional field reads null as empty (and writes empty as null).
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"

namespace engine::json {

/// Limits on outside text, checked before it is parsed.
struct Limits {
  size_t maxBytes = 1u << 20;
  int maxDepth = 32;
};

/// Reads JSON text with the caps; nullopt and the reason (the parser's, with
/// line, column and byte) when it is too large, too deep, empty or not JSON.
std::optional<Json> ParseLimited(std::string_view text, const Limits& limits, std::string* why);

/// Reads a whole regular file, refusing anything else (a folder, a FIFO, a
/// device) and anything larger than maxBytes without reading it. False and the
/// reason when it cannot.
bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string* why);

namespace strict {

/// "a.b", "a[3]": the path of a member inside the path of its parent.
inline std::string Member(const std::string& path, const char* name) {
  return path.empty() ? std::string(name) : path + "." + name;
}
std::string NumberText(double v);
/// "must be from 0 to 3" when the field names both ends, else the end that was crossed.
std::string RangeFault(bool belowLow, double lo, double hi, const Rule& rule);

}  // namespace strict

template <class T> void StrictValue(const Json& j, T& value, const std::string& at, const Rule& rule, std::string& fault);

/// Walks a record's fields against its JSON object, reading each strictly.
struct StrictReader {
  const Json& in;
  const std::string& path;
  std::string& fault;
  std::vector<std::string_view> known;

  template <class F> void operator()(const char* name, F& field) { (*this)(name, field, Rule{}); }
  template <class F> void operator()(const char* name, F& field, const Rule& rule) {
    known.emplace_back(name);
    if (!fault.empty()) return;
    auto it = in.find(name);
    if (it == in.end()) {
      if (!rule.optional) fault = strict::Member(path, name) + " is missing";
      return;
    }
    StrictValue(*it, field, strict::Member(path, name), rule, fault);
  }
  /// The first member of the object that the record does not list.
  void CheckUnknown() {
    if (!fault.empty()) return;
    for (auto it = in.begin(); it != in.end(); ++it) {
      bool listed = false;
      for (std::string_view k : known) listed = listed || k == it.key();
      if (!listed) {
        fault = strict::Member(path, it.key().c_str()) + " is not a known field";
        return;
      }
    }
  }
};

template <class T>
void StrictNumber(const Json& j, T& value, const std::string& at, const Rule& rule, std::string& fault) {
  using Limit = std::numeric_limits<T>;
  // The field's own range within what its type can hold.
  double lo = std::max(rule.lo, static_cast<double>(Limit::lowest()));
  double hi = std::min(rule.hi, static_cast<double>(Limit::max()));
  if constexpr (std::is_integral_v<T>) {
    lo = std::ceil(lo);
    hi = std::floor(hi);
    if (!j.is_number_integer()) {
      fault = at + (j.is_number() ? " must be a whole number" : " must be an integer");
      return;
    }
    // Compared without conversion to T, so no large value wraps or rounds into range.
    const long double v = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                                 : static_cast<long double>(j.get<int64_t>());
    if (v < static_cast<long double>(lo) || v > static_cast<long double>(hi)) {
      fault = at + " " + strict::RangeFault(v < static_cast<long double>(lo), lo, hi, rule);
      return;
    }
    value = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
  } else {
    if (!j.is_number()) {
      fault = at + " must be a number";
      return;
    }
    const double v = j.get<double>();
    if (!(v >= lo && v <= hi)) {
      fault = at + " " + strict::RangeFault(v < lo, lo, hi, rule);
      return;
    }
    value = static_cast<T>(v);
  }
}

template <class T>
void StrictValue(const Json& j, T& value, const std::string& at, const Rule& rule, std::string& fault) {
  if (!fault.empty()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) fault = at + " must be true or false";
    else value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    StrictNumber(j, raw, at, rule, fault);
    if (fault.empty()) value = static_cast<T>(raw);
  } else if constexpr (std::is_arithmetic_v<T>) {
    StrictNumber(j, value, at, rule, fault);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) fault = at + " must be a string";
    else value = j.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    // null is "none"; anything else must read as the value.
    if (j.is_null()) {
      value.reset();
      return;
    }
    typename T::value_type item{};
    StrictValue(j, item, at, rule, fault);
    if (fault.empty()) value = std::move(item);
  } else if constexpr (requires { value.push_back(std::declval<typename T::value_type>()); }) {
    if (!j.is_array()) {
      fault = at + " must be an array";
      return;
    }
    if (j.size() < rule.minItems || j.size() > rule.maxItems) {
      fault = at + (rule.maxItems == SIZE_MAX ? " must hold at least " + std::to_string(rule.minItems) + " items"
                                              : " must hold " + std::to_string(rule.minItems) + " to " +
                                                    std::to_string(rule.maxItems) + " items");
      return;
    }
    Rule each = rule;
    each.optional = false;
    each.minItems = 0;
    each.maxItems = SIZE_MAX;
    T items;
    for (size_t i = 0; i < j.size() && fault.empty(); ++i) {
      typename T::value_type item{};
      StrictValue(j[i], item, at + "[" + std::to_string(i) + "]", each, fault);
      items.push_back(std::move(item));
    }
    if (fault.empty()) value = std::move(items);
  } else {
    static_assert(Record<T>, "a JSON record needs template <class V> void Fields(V&)");
    if (!j.is_object()) {
      fault = (at.empty() ? std::string("the text") : at) + " must be a JSON object";
      return;
    }
    StrictReader r{j, at, fault, {}};
    value.Fields(r);
    r.CheckUnknown();
  }
}

/// Reads a record strictly from parsed JSON; false and "source: path why" when it is refused.
/// The record is changed only when the whole of it reads.
template <class T>
bool ReadStrict(const Json& j, T& record, std::string_view source, std::string* error) {
  T read = record;
  std::string fault;
  StrictValue(j, read, std::string(), Rule{}, fault);
  if (!fault.empty()) {
    if (error) *error = std::string(source) + ": " + fault;
    return false;
  }
  record = std::move(read);
  return true;
}

/// Reads a record strictly from outside text (size and depth capped first).
template <class T>
bool ReadStrict(std::string_view text, T& record, std::string_view source, std::string* error, const Limits& limits = {}) {
  std::string why;
  auto j = ParseLimited(text, limits, &why);
  if (!j) {
    if (error) *error = std::string(source) + ": " + why;
    return false;
  }
  return ReadStrict(*j, record, source, error);
}

/// Reads a record strictly from a file; the message names the file as `source` (its path when empty).
template <class T>
bool LoadStrict(const std::filesystem::path& file, T& record, std::string* error, const Limits& limits = {},
                std::string_view source = {}) {
  const std::string name = source.empty() ? file.string() : std::string(source);
  std::string text, why;
  if (!ReadTextFile(file, limits.maxBytes, text, &why)) {
    if (error) *error = name + ": " + why;
    return false;
  }
  return ReadStrict(std::string_view(text), record, name, error, limits);
}

}  // namespace engine::json
