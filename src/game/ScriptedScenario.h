// What the staged battles share (the screenshot's and the video's): a fixed
// battle on a stored map record, the player (with every technology of its
// tree) against one enemy on given control points, mineral fields at a fixed
// value, and orders filed without payment with their HUD buttons. Nothing ends
// such a battle and no bot plays in it.
#pragma once

#include <string>
#include <vector>

#include "battle/scenario/Scenario.h"
#include "battle/units/Mech.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "map/Map.h"

class BuildingTechnology;
class PlayerController;

class ScriptedScenario : public Scenario {
 public:
  static constexpr int QUALITY_LEVEL = 5;
  static constexpr int RESOURCES = 1000;

  /// One side of the staged battle: its faction template, its minerals and its
  /// starting control point (an index into the map's control points).
  struct Participant {
    int faction = 0;
    int resources = 0;
    int point = 0;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("faction", faction, AtLeast(0));
      v("resources", resources, Range(0, Config::MAX_START_RESOURCES));
      v("point", point, AtLeast(0));
    }
  };

  PlayerController* playerController = nullptr;
  /// The environment setting handed to the map.
  int setting = 0;
  /// The stored map record's text and where it came from (named in a refusal).
  std::string data;
  std::string dataSource = "map record";
  /// Set before the first frame when the scene's script cannot be used: the scene is then stopped with it.
  std::string setUpError;

  Faction* playerFaction() const { return factions.size() > 0 ? factions[0] : nullptr; }
  Faction* enemyFaction() const { return factions.size() > 1 ? factions[1] : nullptr; }
  bool initiated() const { return initiated_; }
  /// The scene was stopped before its battle stood (a refused record or script); why, as logged.
  bool refused() const { return refused_; }
  const std::string& refusal() const { return refusal_; }

  /// Every mineral field of every control point starts with that many minerals.
  void InitResources(int resources);
  /// A mech order of that design for the player, without payment or slot check, with its HUD button.
  void AddMechOrder(const Mech::Info& design);
  /// A building order for the player, without payment, with its HUD button (not yet draggable).
  void AddBuildingOrder(const BuildingTechnology* technology);
  /// The index-th mech among the faction's units (counting mechs only), or null.
  static Mech* GetMech(Faction* faction, int index);

  /// The world point of a map cell: with its ground height for units, without for the camera.
  engine::Vector3 WorldPoint(Map::Point cell, bool depth) const;
  /// Whether the script has nothing left to run.
  virtual bool scriptDone() const = 0;

 protected:
  void Start() override;
  /// The participants' records, player first.
  virtual const Participant& playerParticipant() const = 0;
  virtual const Participant& enemyParticipant() const = 0;
  /// Runs once the enemy's faction stands, before the two are declared enemies.
  virtual void InitEnemyController(Faction* enemy) { (void)enemy; }
  /// Runs once both participants stand; sets initiated when the battle is staged.
  virtual void InitScenario() { initiated_ = true; }
  void SetInitiated() { initiated_ = true; }
  void Refuse(const std::string& message);

 private:
  void InitParticipants();
  Faction* MakeFaction(const Participant& participant, bool ally);

  bool initiated_ = false;
  bool refused_ = false;
  std::string refusal_;
};
