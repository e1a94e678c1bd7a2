// The human player's controller. For now it starts the battle camera: over the
// player's main control point, or, in a battle of bots only, over the main
// control point of a faction drawn at random for the watching player.
#pragma once

#include "battle/scenario/SinglePlayerScenario.h"

class DynamicCamera;
class InteractiveElementsController;

class PlayerController : public PlayerControllerBase {
 public:
  /// Found in the scene at start-up when unset.
  DynamicCamera* dynamicCamera = nullptr;
  InteractiveElementsController* elementsController = nullptr;

  using PlayerControllerBase::Init;
  void Init(Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies) override;
  /// The spectator's start-up: the camera over a drawn faction's main point.
  void Init(Scenario* scenario) override;

 private:
  void InitCamera(Scenario* scenario, Faction* over);
};
