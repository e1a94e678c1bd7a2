// The battle's director: the map, the factions and their controllers, the
// teams, surrender and the end of the battle.
//
// battle/scenario may use battle/faction (it creates the factions and their
// controllers) and the map; units and technologies it reaches only through them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/json.h"
#include "engine/core/world.h"

class Faction;
class FactionController;
class Map;

class Scenario : public engine::Component {
 public:
  enum class Mode { Deathmatch = 0, Survival = 1, Domination = 2, Ranking = 3 };

  /// The battle set-up handed over from the menu or the campaign.
  struct Config {
    /// A participant's minerals at the start, as a faction can hold them.
    static constexpr int MAX_START_RESOURCES = 9999;
    /// The minerals of one mineral field.
    static constexpr int MAX_FIELD_MINERALS = 100000;
    struct Participant {
      int faction = 0;
      int resources = 0;
      std::vector<std::string> technologies;
      Participant() = default;
      Participant(int f, int r, std::vector<std::string> t) : faction(f), resources(r), technologies(std::move(t)) {}
      template <class V> void Fields(V& v) {
        using namespace engine::json;
        v("faction", faction, AtLeast(0).Optional());
        v("resources", resources, Range(0, MAX_START_RESOURCES).Optional());
        v("technologies", technologies, Optional());
      }
    };
    int size = 0;
    int setting = 0;
    int resources = 0;  // minerals of every mineral field
    Mode mode = Mode::Deathmatch;
    int difficulty = 0;
    bool pirates = false;
    bool demo = false;
    Participant player;
    std::vector<Participant> enemies;

    int participants() const { return static_cast<int>(enemies.size()) + (demo ? 0 : 1); }
    /// Every member may be left out and keeps its default; the faction, size,
    /// setting and difficulty numbers are checked against the content by the caller.
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("size", size, AtLeast(0).Optional());
      v("setting", setting, AtLeast(0).Optional());
      v("resources", resources, Range(0, MAX_FIELD_MINERALS).Optional());
      v("mode", mode, Range(0, 3).Optional());
      v("difficulty", difficulty, AtLeast(0).Optional());
      v("pirates", pirates, Optional());
      v("demo", demo, Optional());
      v("player", player, Optional());
      v("enemies", enemies, Optional());
    }
  };

  /// One side of the battle.
  struct Team {
    std::vector<FactionController*> controllers;
    std::vector<FactionController*> activeControllers;
    void AddTeammate(FactionController* c);
    void RemoveTeammate(FactionController* c);
    bool Contains(const FactionController* c) const;
    bool active() const { return !activeControllers.empty(); }
    /// Every member's faction becomes an enemy of every member's faction of the other team (one direction).
    void AddEnemy(const Team& other) const;
    /// Every member learns whether the team still has an active member.
    void ScenarioComplete() const;
    void ScenarioComplete(bool success) const;
  };

  engine::Event<Scenario*> onCompleted;
  Map* map = nullptr;
  /// Faction templates; a participant's faction number indexes them.
  std::vector<const engine::Template*> factionPrefabs;
  std::vector<Faction*> factions;
  std::vector<FactionController*> bots;

  /// The scene's scenario, looked up once and kept until it is destroyed.
  static Scenario* Find();

  Mode mode() const { return mode_; }
  bool completed() const { return completed_; }
  /// Ends the battle: raises onCompleted once; later calls do nothing.
  void Complete();
  virtual void Surrender(FactionController* controller);
  /// The training battle: its victory marks the tutorial done and nothing else of it is recorded.
  virtual bool tutorial() const { return false; }

 protected:
  Mode mode_ = Mode::Deathmatch;
  bool completed_ = false;
};
