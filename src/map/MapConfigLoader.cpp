#include "map/MapConfigLoader.h"

#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/json.h"

namespace {
using engine::json::Json;

// Walks a record's fields alongside its JSON object and notes the first member
// that is missing or of the wrong type; the tolerant reader would keep defaults.
struct ShapeCheck {
  const Json& in;
  std::string path;
  std::string& fault;

  template <class F>
  void operator()(const char* name, F& field) {
    if (!fault.empty()) return;
    std::string at = path.empty() ? name : path + "." + name;
    auto it = in.find(name);
    if (it == in.end()) {
      fault = at + " is missing";
    } else if constexpr (std::is_integral_v<F>) {
      if (!it->is_number_integer() || it->template get<int64_t>() < INT32_MIN ||
          it->template get<int64_t>() > INT32_MAX)
        fault = at + " must be an integer";
    } else if constexpr (std::is_floating_point_v<F>) {
      if (!it->is_number()) fault = at + " must be a number";
    } else {
      if (!it->is_object()) {
        fault = at + " must be an object";
        return;
      }
      ShapeCheck inner{*it, at, fault};
      field.Fields(inner);
    }
  }
};
}  // namespace

namespace MapConfigLoader {

std::optional<Map::MapConfigsManager> Parse(std::string_view text, const std::string& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Map::MapConfigsManager> {
    if (error) *error = file + ": " + why;
    return std::nullopt;
  };
  auto j = engine::json::Parse(text);
  if (!j) return fail("the text is not JSON");
  auto sets = j->is_object() ? j->find("mapSets") : j->end();
  if (!j->is_object() || sets == j->end() || !sets->is_array() || sets->empty())
    return fail("mapSets must be a non-empty array");

  Map::MapConfigsManager manager;
  for (size_t s = 0; s < sets->size(); ++s) {
    const Json& js = (*sets)[s];
    std::string at = "mapSets[" + std::to_string(s) + "]";
    if (!js.is_object()) return fail(at + " must be an object");
    Map::MapConfigsManager::MapsSet set;
    if (auto n = js.find("name"); n != js.end() && n->is_string()) set.name = n->get<std::string>();
    auto configs = js.find("configs");
    if (configs == js.end() || !configs->is_array() || configs->empty())
      return fail(at + ".configs must be a non-empty array");
    for (size_t c = 0; c < configs->size(); ++c) {
      const Json& jc = (*configs)[c];
      std::string cat = at + ".configs[" + std::to_string(c) + "]";
      if (!jc.is_object()) return fail(cat + " must be an object");
      MapConfig config;
      std::string fault;
      ShapeCheck check{jc, cat, fault};
      config.Fields(check);
      if (!fault.empty()) return fail(fault);
      engine::json::FromValue(jc, config);
      if (auto e = config.Validate(); !e.empty()) return fail(cat + "." + e);
      set.configs.push_back(config);
    }
    manager.mapSets.push_back(std::move(set));
  }
  return manager;
}

std::optional<Map::MapConfigsManager> Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

}  // namespace MapConfigLoader
