// The map's environment as authored data (environment.json, read strictly):
// per setting, the crabs' placement, the geysers and storms with their looks,
// and how fast the water flows; and the templates of the crab, the geysers and
// the storms. AddMapEnvironment puts it onto a map about to be set up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/world.h"
#include "foundation/Utils.h"
#include "map/MapEnvironment.h"

class Map;
class MapWater;
class MaterialsAnimator;

namespace content::environment {

struct Placement {
  int area = 1;
  float minDistance = 4, maxDistance = 8;
  template <class V> void Fields(V& v) {
    v("area", area, engine::json::Range(0, 16));
    v("minDistance", minDistance, engine::json::Range(0, 1000));
    v("maxDistance", maxDistance, engine::json::Range(0, 1000));
  }
};

struct CrabRecord {
  float speed = 1;
  float activeRange = 4;
  Utils::FloatRange activeDistance{1, 2};
  Utils::FloatRange sleepTime{2, 6};
  float dustSize = 0.5f;
  std::vector<float> dustOffset{0, 0, 0};
  template <class V> void Fields(V& v) {
    v("speed", speed, engine::json::Range(0.01, 100));
    v("activeRange", activeRange, engine::json::Range(0, 100));
    v("activeDistance", activeDistance);
    v("sleepTime", sleepTime);
    v("dustSize", dustSize, engine::json::Range(0, 10));
    v("dustOffset", dustOffset, engine::json::Range(-10, 10).Items(3, 3));
  }
};

struct GeysersRecord : Placement {
  std::vector<float> crust{0.6f, 0.55f, 0.5f};
  std::vector<float> steam{1, 1, 1, 0.5f};
  template <class V> void Fields(V& v) {
    Placement::Fields(v);
    v("crust", crust, engine::json::Range(0, 1).Items(3, 3));
    v("steam", steam, engine::json::Range(0, 1).Items(4, 4));
  }
};

struct StormsRecord : Placement {
  float speed = 1;
  Utils::FloatRange activeRange{1, 5};
  std::vector<float> dust{0.8f, 0.7f, 0.5f, 0.4f};
  template <class V> void Fields(V& v) {
    Placement::Fields(v);
    v("speed", speed, engine::json::Range(0.01, 100));
    v("activeRange", activeRange);
    v("dust", dust, engine::json::Range(0, 1).Items(4, 4));
  }
};

struct SettingRecord {
  std::string name;
  std::optional<Placement> creatures;
  std::optional<GeysersRecord> geysers;
  std::optional<StormsRecord> storms;
  /// The water's flow in texture units a second; none: the water stands still.
  std::optional<std::vector<float>> water;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("creatures", creatures, engine::json::Optional());
    v("geysers", geysers, engine::json::Optional());
    v("storms", storms, engine::json::Optional());
    v("water", water, engine::json::Range(-10, 10).Items(2, 2).Optional());
  }
};

struct EnvironmentFile {
  std::string comment;
  CrabRecord crab;
  std::vector<SettingRecord> settings;
  template <class V> void Fields(V& v) {
    v("comment", comment, engine::json::Optional());
    v("crab", crab);
    v("settings", settings, engine::json::Items(0, 16));
  }
};

/// Reads the file's text; nullopt with "source: field why" when it is refused
/// (also a range whose min lies above its max, or a maxDistance below its minDistance).
std::optional<EnvironmentFile> Parse(std::string_view text, const std::string& source, std::string* error);
std::optional<EnvironmentFile> Load(const std::filesystem::path& file, std::string* error);
/// The shipped file, read once; its fault (empty when it read) is logged once.
const std::optional<EnvironmentFile>& Authored();
const std::string& AuthoredError();

/// The crab, its walk a clip on its animator; empty when the file is refused.
const engine::Template& CrabTemplate();
/// The geyser and storm of a setting; null for a setting without them.
const engine::Template* GeyserTemplate(int setting);
const engine::Template* StormTemplate(int setting);

/// Hands the scene's animator the water's material at the setting's flow.
class WaterFlow : public MapEnvironmentModule {
 public:
  MaterialsAnimator* animator = nullptr;
  MapWater* water = nullptr;
  engine::Vector2 vector;
  void Init(Map& map) override;
};

/// Builds the authored environment on the map's object (a module object per
/// setting's module under it) and hooks it into the map's set-up. The water,
/// when given, flows as its setting says from then on, driven by a
/// MaterialsAnimator. Null, and the map left without one, when the file is refused.
MapEnvironment* AddMapEnvironment(engine::World& world, Map& map, MapWater* water);

}  // namespace content::environment
