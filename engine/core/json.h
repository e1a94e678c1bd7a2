// JSON of plain records by field name, in declared order, compact.
//
// A record lists its fields once, in order:
//   struct Point { int x = 0, y = 0;
//     template <class V> void Fields(V& v) { v("x", x); v("y", y); } };
// Reading is tolerant: a missing member keeps its default, an unknown member is
// ignored, a member of the wrong type keeps its default, and text that does not
// parse leaves the record as it was. Nothing here throws on outside text.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

using Json = nlohmann::ordered_json;

/// Parses without throwing; nullopt when the text is not JSON.
std::optional<Json> Parse(std::string_view text);

/// What a field accepts, for the strict reader (json_strict.h); the tolerant
/// reader and the writer ignore it. Chains: Range(0, 3).Optional().
struct Rule {
  bool optional = false;
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  size_t minItems = 0;
  size_t maxItems = std::numeric_limits<size_t>::max();

  constexpr Rule Optional() const { Rule r = *this; r.optional = true; return r; }
  constexpr Rule Range(double low, double high) const { Rule r = *this; r.lo = low; r.hi = high; return r; }
  constexpr Rule AtLeast(double low) const { Rule r = *this; r.lo = low; return r; }
  constexpr Rule Items(size_t least, size_t most = std::numeric_limits<size_t>::max()) const {
    Rule r = *this; r.minItems = least; r.maxItems = most; return r;
  }
};
constexpr Rule Optional() { return Rule{}.Optional(); }
constexpr Rule Range(double low, double high) { return Rule{}.Range(low, high); }
constexpr Rule AtLeast(double low) { return Rule{}.AtLeast(low); }
constexpr Rule Items(size_t least, size_t most = std::numeric_limits<size_t>::max()) { return Rule{}.Items(least, most); }

struct Probe {
  template <class F> void operator()(const char*, F&) {}
  template <class F> void operator()(const char*, F&, const Rule&) {}
};

template <class T>
concept Record = requires(T& t, Probe& p) { t.Fields(p); };

template <class T> Json ToValue(const T& value);

/// std::optional<T>: null in JSON when empty.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

/// An integer member that fits T; anything else (out of range, a fraction, another type) leaves value alone.
template <class T>
bool ReadInteger(const Json& j, T& value) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    value = static_cast<T>(v);
    return true;
  }
  if (!j.is_number_integer()) return false;
  auto v = j.get<int64_t>();
  if constexpr (std::is_signed_v<T>) {
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
      return false;
  } else {
    if (v < 0) return false;
  }
  value = static_cast<T>(v);
  return true;
}
template <class T> void FromValue(const Json& j, T& value);

struct Writer {
  Json& out;
  template <class F> void operator()(const char* name, F& field) { out[name] = ToValue(field); }
  template <class F> void operator()(const char* name, F& field, const Rule&) { (*this)(name, field); }
};

struct Reader {
  const Json& in;
  template <class F> void operator()(const char* name, F& field) {
    auto it = in.find(name);
    if (it != in.end()) FromValue(*it, field);
  }
  template <class F> void operator()(const char* name, F& field, const Rule&) { (*this)(name, field); }
};

/// A float as the shortest decimal that reads back to it (0.1f writes as 0.1).
inline double FloatToDouble(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

template <class T>
Json ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(FloatToDouble(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? ToValue(*value) : Json(nullptr);
  } else if constexpr (requires { value.begin(); typename T::value_type; }) {
    Json a = Json::array();
    for (const auto& e : value) a.push_back(ToValue(e));
    return a;
  } else {
    static_assert(Record<T>, "a JSON record needs template <class V> void Fields(V&)");
    Json o = Json::object();
    Writer w{o};
    const_cast<T&>(value).Fields(w);
    return o;
  }
}

template <class T>
void FromValue(const Json& j, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (ReadInteger(j, raw)) value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(j, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    // A number beyond the field's type (1e300 for a float) is not its value: it would turn
    // into infinity, which no JSON text can hold, so the next save could not be read back.
    if (j.is_number()) {
      const double d = j.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))
        value = static_cast<T>(d);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) value = j.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      value.reset();
    } else {
      typename T::value_type item{};
      FromValue(j, item);
      value = std::move(item);
    }
  } else if constexpr (requires { value.push_back(std::declval<typename T::value_type>()); }) {
    if (!j.is_array()) return;
    value.clear();
    for (const auto& e : j) {
      typename T::value_type item{};
      FromValue(e, item);
      value.push_back(std::move(item));
    }
  } else {
    static_assert(Record<T>, "a JSON record needs template <class V> void Fields(V&)");
    if (!j.is_object()) return;
    Reader r{j};
    value.Fields(r);
  }
}

/// Compact JSON text of a record.
template <class T>
std::string ToJson(const T& record) {
  return ToValue(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Reads a record from text; false (and the record untouched) when the text does not parse.
template <class T>
bool FromJson(std::string_view text, T& record) {
  auto j = Parse(text);
  if (!j) return false;
  FromValue(*j, record);
  return true;
}

}  // namespace engine::json
