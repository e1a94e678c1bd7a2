// A group of a bot's mechs that moves and fights as one. The squad's own
// position is its goal; its members stand on a fixed pattern of spots around it.
// Each turn it updates its targets and carries out its task: gather, walk a path
// to a control point hop by hop, spread out to capture it, fight (shared target
// priorities, sideways steps to spots with fewer threats, backing off when hit),
// retreat, raid or regroup. A turn returns the movement commands it gave.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class AICommander;
class ControlPoint;
class Faction;
class Mech;
class Unit;

class AISquad : public AObject {
 public:
  static constexpr float MIN_GROUPED_RATIO = 0.75f;
  static constexpr float MAX_GROUPED_RATIO = 1.0f;
  static constexpr int MIN_GROUP_RANGE = 2;
  /// Grid step of the attack and safe spot searches.
  static constexpr float GRID_SELL_SIZE = 0.5f;
  /// Priority a target loses per member already attacking it.
  static constexpr float ASSIST_PRIORITY = 0.2f;
  /// Margin inside a control point's range.
  static constexpr float OFFSET_RANGE = 0.1f;
  /// Open ground for goals: sand, low and high ground.
  static constexpr std::array<int, 3> optimalTiles = {Map::SAND, Map::LOW_GROUND, Map::HIGH_GROUND};

  enum class Task { Hold = 0, Capture = 1, Retreat = 2, Defence = 3, Harass = 4, Assault = 5, Regroup = 6 };
  enum class Kind { Ground = 0, Air = 1, Mixed = 2 };

  /// A unit entered targets, or a member found an enemy while the task could not be interrupted.
  engine::Event<AISquad*, Unit*> onEnemyDetected;

  /// Radius around the goal within which the squad looks for and fights targets.
  float defaultVision = 10;
  /// The same while defending.
  float defenceVision = 14;
  /// Margin beyond the vision at which a target is dropped.
  float targetRange = 4;
  /// Members, in order of joining.
  std::vector<Mech*> mechs;
  /// Enemy units the squad deals with.
  std::vector<Unit*> targets;

  /// A copy of the squad template at point under the commander, named "Squad[title]".
  static AISquad* Instantiate(const engine::Template& squadTemplate, AICommander* commander, engine::Vector3 point,
                              const std::string& title);
  /// The spot pattern for an army of at most maxSupply.
  void BuildSpots(int maxSupply);

  Task task() const { return task_; }
  Kind kind() const { return kind_; }
  int areaMask() const { return areaMask_; }
  ControlPoint* controlPoint() const { return controlPoint_; }
  bool acvite() const { return !mechs.empty(); }
  int size() const { return static_cast<int>(mechs.size()); }
  int rallyPointRange() const { return rallyPointRange_; }
  float visionRange() const { return task_ == Task::Defence ? defenceVision : defaultVision; }
  float combatRange() const { return visionRange() + targetRange; }
  int groupedRange() const { return rallyPointRange_ + MIN_GROUP_RANGE; }
  /// The share of members within groupedRange of the goal.
  float groupedRatio() const;
  float minGroupedRatio() const { return task_ == Task::Assault ? MIN_GROUPED_RATIO : MAX_GROUPED_RATIO; }
  bool inCombat() const { return !targets.empty() && isEffective; }
  bool isTaskInterruptible() const { return (task_ == Task::Hold || task_ == Task::Capture) && targets.empty(); }
  /// The members' hit points over those of every mech that joined since the last Reset.
  float healthRate() const;
  /// The share of members within visionRange of the goal; 0 for an empty squad.
  float GetConcentration() const;
  engine::Vector3 GetCenterPoint() const;
  Kind GetKind() const;
  /// The member's spot around the goal; the goal itself for an index beyond the pattern.
  engine::Vector3 GetRallyPoint(int index) const;
  const std::vector<Map::Point>& spots() const { return unitsSpotsMap; }
  const std::vector<engine::Vector3>& path() const { return path_; }
  /// Hits the member took since it last reacted.
  int hits(const Mech* mech) const;

  void AddMech(Mech* mech);
  void RemoveMech(Mech* mech);

  void Hold(engine::Vector3 point);
  void Defence(engine::Vector3 point);
  void Capture(ControlPoint* controlPoint);
  void Harass(ControlPoint* controlPoint);
  void Assault(ControlPoint* controlPoint);
  void Retreat(ControlPoint* controlPoint);
  void Regroup(engine::Vector3 point);
  void Reset(engine::Vector3 point);

  int Perform(float deltaTime);

  // The pieces of a turn, open to tests.
  void CheckTargets(engine::Vector3 point, float findingRange, float losingRange);
  int CombatPerform();
  /// The target's priority less ASSIST_PRIORITY per member on it this turn, truncated toward zero.
  int GetAttackPriority(const Unit* target) const;
  Unit* GetOptimalTarget(const Mech* mech, Unit* current) const;
  int GetDangersCount(engine::Vector3 point) const;
  engine::Vector3 GetOptimalAttackPoint(const Mech* mech, const Unit* target) const;
  engine::Vector3 GetSafePoint(const Mech* mech) const;

 protected:
  void OnDestroy() override;

 private:
  Faction* faction() const;
  Map* map() const;
  int IndexOf(const Mech* mech) const;
  void AddTarget(Unit* unit);
  void RemoveTarget(Unit* unit);
  void ClearTargets();
  void UpdateEffective();
  void UpdateKind();
  void Unsubscribe(Mech* mech);
  void SetPath(ControlPoint* controlPoint, Task task);
  int Gather();
  int GatherByDestination();
  int CapturePerform();
  int AssaultPerform();
  int RetreatPerform();
  int HarassPerform();
  int RegroupPerform();
  void OnMechAttacked(Mech* mech, Unit* attacker);
  void OnEnemyDiscovered(Mech* mech, Unit* enemy);
  void OnMechDestroyed(Unit* unit);
  void OnTargetDestroyed(Unit* unit);

  AICommander* commander = nullptr;
  std::vector<engine::Vector3> path_;
  std::vector<Map::Point> unitsSpotsMap;
  float maxHitPoints = 0;
  /// Per member, in the order of mechs.
  std::vector<int> hitsTable;
  /// Members on each target this combat turn; looked up only.
  std::unordered_map<const Unit*, int> assistTable;
  bool isEffective = false;
  int rallyPointRange_ = 0;
  Task task_ = Task::Hold;
  Kind kind_ = Kind::Ground;
  int areaMask_ = 16;
  ControlPoint* controlPoint_ = nullptr;
};
