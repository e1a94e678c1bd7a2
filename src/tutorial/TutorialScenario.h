// The tutorial: a battle on a fixed map configuration against a passive
// scripted enemy, in which the player goes through a list of stages. One
// second after the set-up the first stage starts; one second after each stage
// completes the next one does, and one second after the last the battle is
// won. A surrender (from the pause menu, or the player's last control point
// lost) ends it as a defeat. Once it has ended no stage runs and nothing that
// was pending fires, so a defeat is never followed by a victory.
#pragma once

#include <string>
#include <vector>

#include "battle/scenario/Scenario.h"
#include "map/MapConfig.h"

class PlayerController;
class TutorialEnemyController;
class TutorialPointer;
class TutorialStage;

class TutorialScenario : public Scenario {
 public:
  /// Seconds between two stages, on scaled time: a paused game holds the tutorial.
  static constexpr float DELAY = 1.0f;

  PlayerController* playerController = nullptr;
  TutorialEnemyController* enemyController = nullptr;
  MapConfig mapConfig;
  TutorialPointer* pointer = nullptr;
  /// In the order they are played.
  std::vector<TutorialStage*> stages;
  /// Used when nothing hands a configuration over.
  Config demoConfig;
  /// Set before the first frame when the tutorial's content cannot be loaded: nothing is then started.
  std::string setUpError;

  void NextStage();
  void FinishScenario();
  /// Only the player can give up here: a defeat, whoever asks.
  void Surrender(FactionController* controller) override;
  bool tutorial() const override { return true; }

  /// The next stage to start.
  int stageIndex() const { return stageIndex_; }
  /// The stage that runs, or null between stages.
  TutorialStage* currentStage() const { return current_; }
  bool refused() const { return refused_; }

 protected:
  void Start() override;

 private:
  void SetUp(const Config& config);
  void InitResources(int resources);
  bool InitPlayer(const Config::Participant& player);
  void InitEnemy();
  void InitScenario();
  void OnStageCompleted(TutorialStage* stage);
  /// Stops the running stage and every pending step, then completes the scenario.
  void End();
  void Refuse(const std::string& message);

  int stageIndex_ = 0;
  TutorialStage* current_ = nullptr;
  bool refused_ = false;
};
