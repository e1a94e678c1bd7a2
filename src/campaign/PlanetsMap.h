// The planets map being shown: the campaign's records, the planet objects made
// from them in the space scene (pooled), their links, and the campaign's
// questions about owners, links and home planets.
#pragma once

#include <string>
#include <vector>

#include "campaign/Planet.h"
#include "campaign/PlanetsMapGenerator.h"
#include "campaign/PlanetsMapScheme.h"
#include "engine/core/math.h"
#include "foundation/AObject.h"

class DominationController;

class PlanetsMap : public AObject {
 public:
  /// Draws that fall short (too few planets, planets cut off) are drawn again this many times at most.
  static constexpr int MAX_TRIES = 25;

  PlanetsMapGenerator generator;
  /// The links' drawing; a child scheme is made at the first Init when none is given.
  PlanetsMapScheme* scheme = nullptr;
  /// Source of the pooled planet objects; the plain one when null.
  const engine::Template* planetTemplate = nullptr;
  /// The planet objects shown, in record order.
  std::vector<Planet*> planets;

  /// Generates a new map into `into` (the campaign's list), which becomes the map's records. A
  /// draw that falls short is logged and drawn again, up to MAX_TRIES; after them `into` is left
  /// empty and false returned with *error saying why.
  bool Generate(std::vector<Planet::Data>& into, int playerFaction, int resources, int research,
                const std::vector<int>& factions, std::string* error = nullptr);
  /// The campaign's records become the map's (the same list, not a copy).
  void Load(std::vector<Planet::Data>& records);
  /// Every planet object goes back to the pool.
  void Clear();
  /// Makes the planet objects and their links.
  void Init(DominationController* controller);
  void SpawnPlanets();

  std::vector<Planet::Data>* data() const { return data_; }
  /// The bounding box of the locations: x the smallest x, y the largest y (the top edge).
  engine::Rect rect() const { return rect_; }

  std::vector<Planet*> GetPlanets(int faction) const;
  /// The planets not owned by the faction with at least one linked planet owned by it.
  std::vector<Planet*> GetAvailablePlanets(int faction) const;
  bool CheckConnections(const Planet* planet, int faction) const;
  Planet* GetHomePlanet(int faction) const;
  void HighlightConnections(int faction, const std::vector<Planet*>& list);
  Planet* GetPlanet(int id) const;
  Planet::Data* FindPlanetDataById(int id) const;

 protected:
  void OnDestroy() override;

 private:
  std::vector<Planet::Data>* data_ = nullptr;
  engine::Rect rect_;
};
