// The base of every faction's commander (the human player, the bots, scripted
// opponents) and the steps of a battle start they share.
#pragma once

#include <string>
#include <vector>

#include "foundation/AObject.h"

class ControlPoint;
class Faction;
class Map;
class Scenario;

class FactionController : public AObject {
 public:
  Faction* faction() const { return faction_; }
  Map* map() const;

  /// Stores the scenario and the faction; the names of researched technologies are for subclasses.
  virtual void Init(Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies);
  virtual void AddEnemy(Faction* enemy);
  /// Told once the battle is over: whether this controller's side won.
  virtual void ScenarioComplete(bool successful);

  /// Makes the faction's technologies available: the tree's defaults, every node that is
  /// free or researched (with its researched sub-technologies), and the buildings they need.
  void InitTechnologies(const std::vector<std::string>& technologies);

  /// A refinery that stands at once (no crate, no payment) at the main point's best spot.
  void SpawnDefaultRefinery();
  /// A mech of that design at location, without payment or order.
  void SpawnDefaultMech(engine::Vector3 location, int platform, int weapon);

  /// The free cell of the point's zone that makes the shortest walk from one of
  /// its mineral fields to the point's centre.
  bool GetOptimalRefineryLocation(const ControlPoint& controlPoint, engine::Vector3& location) const;
  /// The free buildable block nearest to half the mean distance to the point's
  /// mineral fields, on the side away from them.
  bool GetOptimalRallyPoint(const ControlPoint& controlPoint, engine::Vector3& location) const;

 protected:
  Scenario* scenario = nullptr;

 private:
  Faction* faction_ = nullptr;
};
