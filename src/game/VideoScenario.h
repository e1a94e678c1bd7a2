// The staged battle for a film: after the set-up (each side's control points,
// buildings and mechs in place) a timed list of commands drives the player's
// real interface through the actor, the camera along paths, the player's
// selection, and the enemy's assault led by its staged controller.
#pragma once

#include <string>
#include <vector>

#include "battle/units/Building.h"
#include "game/ScriptedScenario.h"

class VideoActor;
class VideoEnemyController;

class VideoScenario : public ScriptedScenario {
 public:
  struct Participant : ScriptedScenario::Participant {
    struct Mech {
      int platfrom = 0;
      int weapon = 0;
      Map::Point location;
    };
    struct Structure {
      Building::Type type = Building::Type::Refinery;
      Map::Point location;
    };
    /// Zones whose control points the side holds from the start.
    std::vector<int> controlPoints;
    std::vector<Mech> mechs;
    std::vector<Structure> buildings;
  };

  struct Command {
    enum class Type : int {
      Snapshot = 0,
      ClickButton = 1,
      OrderMech = 2,
      OrderBuilding = 3,
      DragAndDrop = 4,
      SetCamera = 5,
      SelectMechs = 6,
      MoveCamera = 7,
      MoveMechs = 8,
      EnemyAssault = 9,
      SelectMech = 10,
      AttackEnemy = 11,
    };
    float cooldown = 0;
    Type type = Type::Snapshot;
    /// The interface element a click is given to.
    engine::GameObject* element = nullptr;
    std::vector<int> parameters;
    Map::Point point;
  };

  static constexpr float CLICK_DELAY = 0.25f;
  static constexpr float DRAG_TIME = 1;
  static constexpr float CAMERA_SPEED = 3;

  VideoEnemyController* enemyController = nullptr;
  VideoActor* actor = nullptr;
  Participant player, enemy;
  std::vector<Command> commands;
  bool scriptDone() const override { return commands.empty(); }

  /// The commands run so far.
  int commandsRun() const { return commandsRun_; }

 protected:
  const ScriptedScenario::Participant& playerParticipant() const override { return player; }
  const ScriptedScenario::Participant& enemyParticipant() const override { return enemy; }
  void InitEnemyController(Faction* enemy) override;
  void InitScenario() override;
  void FixedUpdate() override;

 private:
  void Stage(Faction* faction, const Participant& participant);
  void Run(const Command& command);
  void Play(int sound);

  int commandsRun_ = 0;
};
