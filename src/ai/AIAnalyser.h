// The bot's model of the battlefield and its book of estimates: a key point for
// every control point (nearest the main point first, by ground path), the
// enemies it knows of, its own mechs, and how one army would fare against another.
//
// Enemies become known when they come within analyseRange of one of the bot's
// own points at a scan, or when a squad reports them; fog of war plays no part.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/AIData.h"
#include "ai/AIModule.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

class Building;
class ControlPoint;
class Mech;
class Unit;

class AIAnalyser : public AIModule {
 public:
  /// What an enemy mech or turret takes from a point's raid value.
  static constexpr float DEFENDER_VALUE = 0.5f;
  static constexpr float REFINERY_VALUE = 2.0f;
  static constexpr float FACTORY_VALUE = 2.0f;
  static constexpr float BUILDING_VALUE = 1.0f;
  /// The table columns used while no enemy is known.
  static constexpr int DEFAULT_WEAPON = 0;
  static constexpr int DEFAULT_PLATFORM = 0;
  /// Weight of an enemy that is not a mech in the weapon and platform sums.
  static constexpr float STRUCTURE_EFFECTIVITY = 0.2f;

  using Table = std::array<std::array<float, AIData::MECH_COMPONENTS_COUNT>, AIData::MECH_COMPONENTS_COUNT>;
  /// Row: own weapon index; column: enemy platform index.
  static const Table weaponsEffectivityTable;
  /// Row: own platform index; column: enemy weapon index.
  static const Table platformsEffectivityTable;
  /// Threat of an enemy weapon to buildings, by its index.
  static const std::array<float, AIData::MECH_COMPONENTS_COUNT> buildingsEffectivityTable;

  /// A unit entered enemies for the first time.
  engine::Event<AIAnalyser*, Unit*> onEnemyDetected;

  /// Scan interval in the analyser's own turn time.
  float delay = 5;
  /// Ground-plane radius around a key point within which an enemy counts as near it.
  float analyseRange = 12;
  /// The map's control points, nearest the main point first.
  std::vector<ControlPoint*> controlPoints;
  /// Known enemy units, in order of detection.
  std::vector<Unit*> enemies;
  /// The bot's own living mechs, in order of joining.
  std::vector<Mech*> mechs;

  void Init(AIController* owner) override;
  /// A scan when the delay has run out: 1, else 0.
  int Perform(float deltaTime) override;

  int keyPointsCount() const { return static_cast<int>(controlPoints.size()); }
  AIData::KeyPoint* GetKeyPoint(int index) const;
  AIData::KeyPoint* GetKeyPoint(const ControlPoint* controlPoint) const;
  /// Sorts controlPoints by ground path distance from mainPoint (unreachable last; ties keep the map's order).
  void RecalculateControlPoints(ControlPoint* mainPoint);
  /// Moves the faction's main control point to its most valuable built-up point; false when it has none.
  bool FindNewMainControlPoint();
  /// Registers an enemy, at keyPoint or at the point whose zone it stands in.
  void AddEnemy(Unit* unit, AIData::KeyPoint* keyPoint = nullptr);
  float GetKeyPointValue(const AIData::KeyPoint& keyPoint) const;

  float GetWeaponEffectivity(int weaponIndex) const;
  float GetPlatformEffectivity(int platformIndex) const;
  /// The bot's own units against the known enemies, both within range of point.
  float GetEffectivityAtPoint(engine::Vector3 point, float range);
  // Virtual so that a stand-in analyser can play any battle situation.
  /// The bot's mechs against every known enemy.
  virtual float GetArmyEffectivity() const;
  /// The share of enemy mechs not heading for the bot's built-up points; 1 without enemy mechs.
  virtual float GetSafetyRatio() const;

  // Estimates in [-1, 1]: positive when the first side wins, negative when it loses, 0 when even.
  using AIModule::GetEffectivity;
  static float GetEffectivity(const Unit& unit, const Unit& target);
  static float GetEffectivity(const Unit& unit, const std::vector<Unit*>& targets);
  template <class U, class T>
  static float GetEffectivity(const std::vector<U*>& units, const std::vector<T*>& targets) {
    if (targets.empty()) return 1;
    if (units.empty()) return -1;
    return GetEffectivity(GetUnitsPower(units), GetUnitsPower(targets));
  }
  static float GetEffectivity(const AIData::UnitsPower& p, const AIData::UnitsPower& q);
  template <class U>
  static AIData::UnitsPower GetUnitsPower(const std::vector<U*>& units) {
    AIData::UnitsPower power;
    for (const U* u : units) AddPower(power, *u);
    return power;
  }
  /// The first mech with the best estimate against targets; null when none beats -1.
  static Mech* GetMostEffectiveUnit(const std::vector<Mech*>& candidates, const std::vector<Unit*>& targets);

  // Helpers for authoring and tests.
  void GetUnitsInRange(engine::Vector3 point, float range, std::vector<Unit*>& list) const;
  const std::vector<Unit*>& GetTargets(engine::Vector3 point, float range);
  int GetTargetsCount(engine::Vector3 point, float range) const;

 protected:
  void OnDestroy() override;

 private:
  static void AddPower(AIData::UnitsPower& power, const Unit& unit);
  void OnBuildingAdded(Building* building);
  void OnMechAdded(Mech* mech);
  void OnMechDestroyed(Unit* unit);
  void OnEnemyDestroyed(Unit* unit);

  float timer = 0;
  std::vector<Unit*> unitsCache, targetsCache;
  /// One per control point, in the map's order; looked up through keyPointsMap, never iterated by it.
  std::vector<std::unique_ptr<AIData::KeyPoint>> keyPoints;
  std::unordered_map<const ControlPoint*, AIData::KeyPoint*> keyPointsMap;
  Faction* subscribed = nullptr;
};
