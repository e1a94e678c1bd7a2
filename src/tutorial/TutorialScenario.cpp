/*
 * Sets up the tutorial battle and runs its stages one after another. Start picks the configuration
 * and SetUp builds the map, whose callback creates the player, then the enemy, then the first
 * pending stage; that order matters, since the enemy needs the player's faction. From there
 * NextStage and OnStageCompleted call each other through delayed steps until FinishScenario.
 * Refuse records a failed set-up, and both endings go through End.
 */
#include "tutorial/TutorialScenario.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/core/log.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MineralPoint.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "player/ProductionScreens.h"
#include "tutorial/TutorialEnemyController.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialStage.h"

namespace {
constexpr int MIN_EXTRACT_VALUE = 10;
// The names under which the delayed steps are scheduled, so that End can cancel them.
constexpr const char* NEXT_STAGE = "NextStage";
constexpr const char* FINISH_SCENARIO = "FinishScenario";
}  // namespace

void TutorialScenario::Refuse(const std::string& message) {
  engine::Log::Error(message);
  refused_ = true;
}

void TutorialScenario::Start() {
  if (!setUpError.empty()) {
    Refuse("The tutorial is not started: " + setUpError);
    return;
  }
  // The menu's hand-over, the same as an ordinary battle's.
  const Config* handed = SinglePlayerScenario::gameConfigSource ? SinglePlayerScenario::gameConfigSource() : nullptr;
  SetUp(handed ? *handed : demoConfig);
}

void TutorialScenario::SetUp(const Config& config) {
  if (!map) map = Map::Find();
  if (!map || !playerController || !enemyController) {
    Refuse("The tutorial scene lacks its map, its player or its enemy; it is not started.");
    return;
  }
  bool ready = false;
  const Config copy = config;
  // The callback refers to locals of SetUp, so it may run only before SetUp returns; the check
  // below relies on that too.
  map->Init(mapConfig, config.setting, [this, &copy, &ready] {
    // Set before the steps that may refuse, so that a missing base is not reported a second time
    // as a map failure.
    ready = true;
    InitResources(copy.resources);
    if (!InitPlayer(copy.player)) return;
    InitEnemy();
    InitScenario();
  });
  if (!ready) Refuse("The tutorial's map could not be set up; it is not started.");
}

void TutorialScenario::InitResources(int resources) {
  for (ControlPoint* point : map->controlPoints)
    for (MineralPoint* field : point->mineralsPoints()) field->Init(resources, MIN_EXTRACT_VALUE);
}

bool TutorialScenario::InitPlayer(const Config::Participant& player) {
  ControlPoint* point = map->GetFreeMainControlPoint();
  if (factionPrefabs.empty() || !point) {
    Refuse("The tutorial has no corporation to play or no base to start on; it is not started.");
    return false;
  }
  const int last = static_cast<int>(factionPrefabs.size()) - 1;
  // With three prefabs, faction 5 becomes 2 and -1 becomes 0.
  const int index = std::clamp(player.faction, 0, last);
  if (index != player.faction)
    engine::Log::Warning("Faction " + std::to_string(player.faction) + " does not exist; using " +
                         std::to_string(index) + ".");
  Faction* faction = Faction::Instantiate(*factionPrefabs[static_cast<size_t>(index)], &transform());
  faction->Init(point, player.resources, true);
  playerController->Init(this, faction, player.technologies);
  factions.push_back(faction);
  return true;
}

void TutorialScenario::InitEnemy() {
  // The enemy controller has to listen before a stage makes it spawn a station.
  enemyController->Init();
  Faction* enemy = enemyController->faction;
  if (!enemy) return;
  playerController->AddEnemy(enemy);
  enemyController->AddEnemy(playerController->faction());
  factions.push_back(enemy);
}

void TutorialScenario::InitScenario() {
  if (HUD* hud = playerController->hud()) {
    // Nothing can be built until a stage asks for it, and nothing can be demolished.
    if (auto* screen = dynamic_cast<BuildingsScreen*>(hud->buildingsScreen.get())) screen->availabilityMask = -1;
    if (auto* screen = dynamic_cast<BuildingScreen*>(hud->buildingScreen.get())) screen->SetDisableDestroyButton(true);
  }
  // The pointer stays hidden until a stage selects a target.
  if (pointer) pointer->Hide();
  if (!stages.empty()) Invoke(NEXT_STAGE, DELAY, [this] { NextStage(); });
}

void TutorialScenario::NextStage() {
  if (completed_ || stageIndex_ >= static_cast<int>(stages.size())) return;
  TutorialStage* stage = stages[static_cast<size_t>(stageIndex_)];
  // Both the index and current_ are set before the stage's Init, because a stage with nothing to
  // do completes inside that call, and OnStageCompleted reads the one and clears the other.
  ++stageIndex_;
  current_ = stage;
  if (!stage) {
    // An empty entry counts as a stage completed at once.
    OnStageCompleted(nullptr);
    return;
  }
  stage->Init(this, [this](TutorialStage* s) { OnStageCompleted(s); });
}

void TutorialScenario::OnStageCompleted(TutorialStage*) {
  if (completed_) return;
  current_ = nullptr;
  // The index is already past the stage that ended: with three stages it is 3 after the last, and
  // the finish is scheduled instead.
  if (stageIndex_ < static_cast<int>(stages.size()))
    Invoke(NEXT_STAGE, DELAY, [this] { NextStage(); });
  else
    Invoke(FINISH_SCENARIO, DELAY, [this] { FinishScenario(); });
}

void TutorialScenario::FinishScenario() {
  if (completed_) return;
  End();
  playerController->ScenarioComplete(true);
}

void TutorialScenario::Surrender(FactionController*) {
  if (completed_) return;
  End();
  if (playerController) playerController->ScenarioComplete(false);
}

void TutorialScenario::End() {
  CancelInvoke(NEXT_STAGE);
  CancelInvoke(FINISH_SCENARIO);
  if (TutorialStage* stage = current_) {
    // Cleared before Stop, so that currentStage() no longer reports a stage that is being shut
    // down.
    current_ = nullptr;
    stage->Stop();
  }
  if (pointer) pointer->Hide();
  Complete();
}
