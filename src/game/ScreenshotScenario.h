// The staged battle for a screenshot: after the set-up a timed list of actions
// spawns units for either side, fills the player's queues, hands control
// points over, blows mechs up, opens screens and places the camera, and at
// last pauses the game on a busy moment.
#pragma once

#include <vector>

#include "game/ScriptedScenario.h"

class ScreenshotScenario : public ScriptedScenario {
 public:
  struct Action {
    enum class Type : int {
      ConstructMech = 0,
      ConstractBuilding = 1,
      OrderMech = 2,
      OrderBuilding = 3,
      CameraPosition = 4,
      Snapshot = 5,
      BuildingsScreen = 6,
      ConstructorScreen = 7,
      MovePlayerMechs = 8,
      AssistPlayerMech = 9,
      CapturePoint = 10,
      SpawnEnemyMech = 11,
      SpawnEnemyBuilding = 12,
      MoveEnemyMechs = 13,
      MechExplosion = 14,
      LostPoint = 15,
      EnemyExplosion = 16,
    };
    /// Seconds to wait after the previous action.
    float cooldown = 0;
    Type type = Type::Snapshot;
    std::vector<int> parameters;
    Map::Point point;
  };

  Participant player, enemy;
  std::vector<Action> actions;
  bool scriptDone() const override { return actions.empty(); }

  /// Seconds since the last action ran.
  float timer() const { return timer_; }

 protected:
  const Participant& playerParticipant() const override { return player; }
  const Participant& enemyParticipant() const override { return enemy; }
  void FixedUpdate() override;

 private:
  void Run(const Action& action);
  /// The p[0], p[1] design of the faction's constructor at the action's cell; null when there is none.
  Mech* Construct(Faction* faction, const Action& action);
  void ConstructBuilding(Faction* faction, const Action& action);
  void MoveMechs(Faction* faction, const Action& action);
  void HandOver(Faction* faction, const Action& action);

  float timer_ = 0;
};
