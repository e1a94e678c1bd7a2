// The record types the computer opponents share: authored ranges, the power
// summary of a group of units, the bot's view of one control point, and the
// opening build orders.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

class Building;
class ControlPoint;
class Faction;
class Unit;

class AIData {
 public:
  /// Weapon technologies and platform technologies a faction can have; their indices run 0..3.
  static constexpr int MECH_COMPONENTS_COUNT = 4;

  /// An authored {min, max} integer setting.
  struct IntRange {
    int min = 0;
    int max = 0;
    /// Uniform in [min, max) from the shared generator, or in [min, max] when inclusive.
    int GetRandom(bool inclusive) const;
    /// min + (max - min) x t, t clamped to [0, 1], rounded halves to even.
    int Lerp(float t) const;
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
  };

  /// An authored {min, max} float setting.
  struct FloatRange {
    float min = 0;
    float max = 0;
    /// Uniform in [min, max], both ends included.
    float GetRandom() const;
    /// min + k x delta for a uniform k in [0, n], n = |max - min| / delta rounded halves to even.
    float GetRandom(float delta) const;
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
  };

  /// Hit points and fire power of a group of units, split by ground and air.
  struct UnitsPower {
    float gndHP = 0;
    float airHP = 0;
    /// Sum of damage per second against ground units times the unit's hit points.
    float gndPW = 0;
    /// The same against air units.
    float airPW = 0;

    float totalHP() const { return gndHP + airHP; }
    float totalPW() const { return gndPW + airPW; }
    float gndHPRate() const { return gndHP + totalPW(); }
    float airHPRate() const { return airHP + totalPW(); }
    std::string ToString() const;
    template <class V> void Fields(V& v) { v("gndHP", gndHP); v("airHP", airHP); v("gndPW", gndPW); v("airPW", airPW); }
  };

  /// The bot's view of one control point: its own buildings in the point's zone
  /// and the enemies seen near it. Both lists drop a unit when it is destroyed.
  class KeyPoint {
   public:
    explicit KeyPoint(ControlPoint* point);
    KeyPoint(const KeyPoint&) = delete;
    KeyPoint& operator=(const KeyPoint&) = delete;

    ControlPoint* controlPoint = nullptr;
    std::vector<Building*> buildings;
    std::vector<Unit*> enemies;

    int refineriesCount() const { return refineriesCount_; }
    int factoriesCount() const { return factoriesCount_; }
    bool mineralsPoint() const { return mineralsPoint_; }
    engine::Vector3 position() const;
    /// The owner; null while the point is neutral.
    Faction* faction() const;
    bool isSieged() const;
    /// The range of the point's fog-of-war observer (0 without one).
    float range() const;
    int enemiesCount() const { return static_cast<int>(enemies.size()); }

    void AddBuilding(Building* building);
    /// Lists the enemy once.
    void AddEnemy(Unit* unit);
    void RemoveEnemy(Unit* unit);
    bool ContainsEnemy(const Unit* unit) const;
    /// Lets go of every unit it listens to; its owner calls it before it goes.
    void Release();

   private:
    void OnBuildingDestroyed(Unit* unit);
    void OnEnemyDestroyed(Unit* unit);

    int refineriesCount_ = 0;
    int factoriesCount_ = 0;
    bool mineralsPoint_ = false;
  };

  /// An opening build order of the knowledge base: phases played one after the other.
  struct Opening {
    struct Phase {
      /// What ends the phase: nothing (it only sets its values), a building of type
      /// `param` joining the faction, or `param` mechs joining after it began.
      enum class Condition { Params = 0, Structure = 1, Units = 2 };
      float economic = 1;
      float technology = 1;
      float military = 1;
      /// The commander's posture, an AICommander::State: 0 Passive, 1 Aggressive.
      int commander = 0;
      Condition condition = Condition::Params;
      int param = 0;
    };
    std::string name;
    int level = 0;
    std::vector<Phase> phases;
    /// Every building the phases wait for is one the faction can build.
    bool CheckAvailability(const Faction& faction) const;
  };
};
