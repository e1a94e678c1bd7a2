// The staged opponent of the video: a small tactical commander. Once sent to
// an assault point, every tenth physics step each of its mechs near the point
// picks the best target there (sharing the work through an assist count),
// steps to the spot in range that the fewest enemies cover, and the mechs
// still far off walk to the point.
#pragma once

#include <unordered_map>
#include <vector>

#include "battle/faction/FactionController.h"

class Mech;
class Unit;

class VideoEnemyController : public FactionController {
 public:
  static constexpr int DELAY = 10;
  static constexpr float GRID_SELL_SIZE = 0.5f;
  static constexpr float ASSIST_PRIORITY = 0.3f;

  enum class State : int { None = 0, Assault = 1 };

  /// How far around the assault point the mechs look for targets (ground plane).
  float visionRange = 12;
  State state = State::None;
  std::vector<Mech*> mechs;

  using FactionController::Init;
  /// The base start with no researched technologies; the faction's mechs then join the list,
  /// with their own defence turned off.
  void Init(Scenario* scenario, Faction* faction);
  /// The controller moves to the point, which becomes the assault point.
  void Assault(engine::Vector3 point);

  Unit* GetOptimalTarget(Mech* mech, Unit* current);
  engine::Vector3 GetOptimalAttackPoint(Mech* mech, Unit* target);
  /// The target's priority less ASSIST_PRIORITY for each mech already assigned to it, truncated.
  int GetAttackPriority(Unit* target) const;
  /// How many targets reach the point with their own attack range.
  int GetDangersCount(engine::Vector3 location) const;
  /// Times each target was chosen in the current pass.
  std::unordered_map<Unit*, int>& assistTable() { return assistTable_; }

 protected:
  void FixedUpdate() override;

 private:
  void OnMechAdded(Mech* mech);
  void OnMechDestroyed(Unit* unit);
  const std::vector<Unit*>& targets() const;

  std::unordered_map<Unit*, int> assistTable_;
};
