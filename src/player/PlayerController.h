// The human player's controller: where the battle interface meets the faction.
// It wires the HUD's buttons, panels and screens to the faction's payments,
// orders, upgrades and surrender, the faction's and the queues' events back to
// the HUD, and the camera to the minimap. It places a finished building order
// dragged from its button onto the battlefield, sends each new mech from its
// factory to the rally point, and closes the battle: the final message, the
// result in the saved progress, the statistics and the way back to the menu.
//
// A battle of bots only gets the spectator's start: the camera, the minimap and
// the statistics at the end.
#pragma once

#include <memory>
#include <string>

#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/units/Mech.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "player/PlayerSeams.h"

class ActionPanel;
class AlertManager;
class DynamicCamera;
class HUD;
class InteractiveElementsController;
class PlayerUnitsController;
class RallyPoint;
class SoundManager;
class UICursor;
class UIOrderButtonView;

class PlayerController : public PlayerControllerBase {
 public:
  static constexpr const char* VICTORY = "Victory";
  static constexpr const char* DEFEAT = "Defeat";
  static constexpr const char* ORDER_COMPLETED = "Order completed.";
  static constexpr const char* UPGRADE_COMPLETED = "Upgrade completed.";
  static constexpr float BATTLE_THEME_DELAY = 10.0f;
  static constexpr float STATISTICS_DELAY = 2.0f;
  /// How long the final message stays, seconds.
  static constexpr float FINAL_MESSAGE_TIME = 2.0f;
  static constexpr int RALLY_POINT_FIND_RANGE = 5;

  /// Found in the scene at start-up when unset.
  DynamicCamera* dynamicCamera = nullptr;
  /// The preview's and the rally point's templates; the preview is a PlacementBox without one.
  const engine::Template* previewPrefab = nullptr;
  const engine::Template* rallyPointPrefab = nullptr;
  /// The frame of the camera's view on the minimap.
  UICursor* miniMapCursor = nullptr;
  /// The gestures' commands and the enemy alerts; a battle without them has neither.
  PlayerUnitsController* unitsController = nullptr;
  AlertManager* alertManager = nullptr;
  /// The scene's model icons, or blank icons without them, when unset.
  UnitIconRenderer* unitRenderer = nullptr;
  bool spawnDefaultMech = true;
  /// Found among the interface's screens when unset.
  HUD* hudRef = nullptr;

  HUD* hud() const { return hud_; }
  SoundManager* soundManager() const { return soundManager_; }
  RallyPoint* rallyPoint() const { return rallyPoint_; }
  BuildingPlacementPreview* buildingPreview() const { return buildingPreview_; }

  using PlayerControllerBase::Init;
  void Init(Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies) override;
  /// The spectator's start-up.
  void Init(Scenario* scenario) override;
  void ScenarioComplete(bool successful) override;
  void ShowStatistics();

  // The buildings panel's drags.
  void OnElementButtonDragging(ActionPanel* panel, int id, engine::Vector2 point, bool outside);
  void OnElementButtonDropped(ActionPanel* panel, int id, engine::Vector2 point);
  void OnElementButtonReleased(ActionPanel* panel, int id);

  /// A button for the newest building (mech) order on its panel: the order's icon, no progress
  /// yet, processing, not draggable, enabled. Nothing when the panel has no free button.
  void AddBuildingOrderButton(int type);
  void AddMechOrderButton(const Mech::Info& design);

 private:
  void FindParts();
  void InitMiniMap();
  engine::Vector3 MiniMapWorldPoint(engine::Vector2 point) const;
  /// The camera's visible size for the minimap's frame, at most the map's side.
  engine::Vector2 MiniMapArea() const;
  void CheckPanels();
  void Play(int sound);
  void Play(int sound, engine::Vector3 at);
  void Pause();
  void Resume();
  void OnBuildingsScreenButton(int index);
  void OnConstructClicked(const Mech::Info& design);
  void OnUpgradeButton(int index);
  void OnRallyPointButton();
  void InitCommands();
  void OnMechsListUpdated();
  void RecordResult(bool successful);
  UIOrderButtonView* AddOrderButton(ActionPanel* panel);

  HUD* hud_ = nullptr;
  SoundManager* soundManager_ = nullptr;
  BuildingPlacementPreview* buildingPreview_ = nullptr;
  RallyPoint* rallyPoint_ = nullptr;
  std::unique_ptr<UnitIconRenderer> ownIcons_;
  /// Set when the controller's own icons are the blank stand-in.
  BlankIcons* ownBlankIcons_ = nullptr;
};

/// The tutorial's controller: an ordinary player's controller that the tutorial scene places.
class TutorialController : public PlayerController {};

/// A player's record: nothing reads or writes it.
struct Player {
  int id = 0;
  int faction = 0;
  static Player Load(const std::string& text);
  std::string Save() const;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("faction", faction);
  }
};
