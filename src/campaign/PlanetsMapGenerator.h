// The campaign's map of planets, generated once per campaign: planets laid out
// on a coarse grid, two cells each, linked to their neighbours, each with a
// type (the battle's environment setting), a size (the battle map's size) and
// a share of the map's research and resources, and one home planet per
// corporation as far from the others as the map allows.
//
// Every draw comes from the shared generator (engine::Random), in a fixed
// order, so a seed gives one map. The settings are authored (content/campaign)
// and checked when they are read (CampaignSettings).
#pragma once

#include <string>
#include <vector>

#include "campaign/Planet.h"
#include "engine/core/curve.h"
#include "engine/core/json.h"

/// An authored curve: points joined by straight lines, flat beyond the ends.
struct CampaignCurve {
  struct Point {
    float time = 0;
    float value = 0;
    template <class V> void Fields(V& v) { v("time", time); v("value", value, engine::json::Range(0, 1)); }
  };
  std::vector<Point> points;

  float Evaluate(float t) const;
};

class PlanetsMapGenerator {
 public:
  struct Size {
    /// The size index written to planets.
    int size = 0;
    /// Its share of the planets.
    float rate = 0;
    template <class V> void Fields(V& v) { v("size", size, engine::json::AtLeast(0)); v("rate", rate, engine::json::Range(0, 1)); }
  };

  /// Grid size in cells.
  int width = 8;
  int height = 8;
  /// Position in the generated list of the player's home planet.
  int playerPlanetIndex = 0;
  /// Planet types (battle settings) to draw from.
  std::vector<int> types;
  std::vector<Size> sizes;
  /// By distance rank from the player's home (0 nearest, 1 farthest): the upper bound of the size draw, in [0, 1].
  CampaignCurve sizesCurve;
  /// Planet resources are multiples of it; above 0.
  int resourcesRatio = 10;
  /// A random value above it makes a planet trade with a neighbour.
  float mixRatioRate = 0.5f;
  /// Links a planet may open itself.
  int maxConnections = 3;
  /// Distance between cell centres in map units.
  float range = 10;
  std::vector<std::string> names;

  /// The budgets of the map being generated, set by Generate.
  int maxResearch = 0;
  int maxResources = 0;

  /// The new planets; empty, with *fault saying why, when the draw cannot make a campaign: fewer
  /// planets than two or than playerPlanetIndex + 1, or a planet that no chain of links joins to
  /// the player's home. Such a draw stops where it found the fault.
  std::vector<Planet::Data> Generate(int playerFaction, int resources, int research, const std::vector<int>& factions,
                                     std::string* fault = nullptr);

  /// Generate, drawn again (each retry logged) while a draw falls short, up to `tries` draws; empty,
  /// with *error saying why, after them.
  std::vector<Planet::Data> GeneratePlayable(int playerFaction, int resources, int research,
                                             const std::vector<int>& factions, int tries, std::string* error = nullptr);

  /// Zone numbers by cell, [x][y]: pairs of cells from 1, 0 for gaps.
  std::vector<std::vector<int>> GenerateZones(int w, int h) const;
  /// One planet per zone, in visiting order, each at a point between its cells' centres and named.
  std::vector<Planet::Data> GeneratePlanets(int w, int h, const std::vector<std::vector<int>>& zones) const;
  void GenerateConnections(std::vector<Planet::Data>& planets, const std::vector<std::vector<int>>& zones) const;
  void GenerateTypes(std::vector<Planet::Data>& planets) const;
  void GenerateSizes(std::vector<Planet::Data>& planets) const;
  void GenerateResources(std::vector<Planet::Data>& planets) const;
  /// The last step of the resources: negative research and resources (left by trading) become half
  /// a share while what the budgets left (RR, RS in resource units) covers it, else 0; resources
  /// are then multiplied by the ratio.
  static void Settle(std::vector<Planet::Data>& planets, int halfR, int halfS, int RR, int RS, int ratio);
  void SetHomesPlanets(std::vector<Planet::Data>& planets, int playerFaction, const std::vector<int>& factions) const;

  /// The zone numbers of free neighbour cells of the planet's zone that it is not linked to yet.
  std::vector<int> FindAvailableConnections(const Planet::Data& planet, const std::vector<std::vector<int>>& zones) const;
  /// Whether every planet can be reached from the one at `from` through links.
  static bool AllReachable(const std::vector<Planet::Data>& planets, size_t from);

  template <class V> void Fields(V& v) {
    using namespace engine::json;
    v("width", width, Range(1, 64)); v("height", height, Range(1, 64));
    v("playerPlanetIndex", playerPlanetIndex, AtLeast(0)); v("types", types, Items(1).AtLeast(0));
    v("sizes", sizes, Items(1)); v("sizesCurve", sizesCurve.points, Items(1)); v("resourcesRatio", resourcesRatio, AtLeast(1));
    v("mixRatioRate", mixRatioRate, Range(0, 1)); v("maxConnections", maxConnections, AtLeast(1));
    v("range", range, AtLeast(0.001)); v("names", names, Items(1));
  }

 private:
  static constexpr int OFFSETS[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
};
