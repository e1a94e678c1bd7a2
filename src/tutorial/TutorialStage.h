// The tutorial's stages: each shows one instruction in the HUD's persistent
// hint, may point at its target, and tells the scenario when its goal is met.
// A stage is inert until Init and leaves every event it listens to before it
// completes; Stop makes it leave them at once when the tutorial ends first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/faction/FactionOrderManager.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class BuildingTechnology;
class Building;
class ControlPoint;
class Faction;
class HUD;
class Map;
class Mech;
class PlayerController;
class PlayerMechsSelection;
class TutorialPointer;
class TutorialScenario;
class Unit;

class TutorialStage : public engine::Component {
 public:
  using Callback = std::function<void(TutorialStage*)>;

  /// Every kind stores both first.
  virtual void Init(TutorialScenario* scenario, Callback callback);
  /// Tells the scenario that the stage is over.
  virtual void Complete();
  /// The tutorial ended while the stage ran: it leaves its events and never completes.
  virtual void Stop() {}

  TutorialScenario* scenario() const { return scenario_; }
  PlayerController* playerController() const;
  Faction* playerFaction() const;
  HUD* hud() const;
  TutorialPointer* pointer() const;
  Map* map() const;

  /// The localised text of a tag with every "{0}" replaced by the value (plain replacement).
  static std::string Format(const std::string& tag, int value);

 protected:
  /// Shows the text in the HUD's persistent hint, with the notification sound when asked.
  void ShowText(const std::string& text, bool sound = true);
  /// The hint fades out.
  void RemoveNotification();

 private:
  TutorialScenario* scenario_ = nullptr;
  Callback callback_;
};

/// Order a building and place it; only its button of the buildings screen can be enabled meanwhile.
class TutorialBuildingStage : public TutorialStage {
 public:
  const BuildingTechnology* technology = nullptr;
  std::string orderDescription, buildDescription;

  void Init(TutorialScenario* scenario, Callback callback) override;
  void Stop() override;

 private:
  FactionOrderManager* orders() const;
  void OnBuildingOrderAdded(FactionOrderManager::BuildingOrder* order);
  void OnBuildingOrderUpdated(FactionOrderManager::BuildingOrder* order);
  void OnBuildingOrderRemoved(FactionOrderManager::BuildingOrder* order);
  void OnBuildingAdded(Building* building);
  void SetAvailabilityMask(int mask);
  bool Ours(const FactionOrderManager::BuildingOrder* order) const;
};

/// Have a number of mechs.
class TutorialMechStage : public TutorialStage {
 public:
  int mechsCount = 1;
  /// Format texts: "{0}" is the number still missing.
  std::string singleDescription, pluralDescription;

  void Init(TutorialScenario* scenario, Callback callback) override;
  void Stop() override;
  int GetMechCount() const;

 private:
  void ShowCount(int count);
  void OnMechAdded(Mech* mech);
};

/// Select a group holding the pointed mech.
class TutorialSelectionStage : public TutorialStage {
 public:
  std::string description;

  void Init(TutorialScenario* scenario, Callback callback) override;
  void Stop() override;
  Mech* selectedMech() const { return selectedMech_; }
  /// Among the player's mechs in list order, the one with the most connected mechs (the first of equals).
  Mech* FindOptimalMech() const;

 private:
  PlayerMechsSelection* selection() const;
  /// Points at the best mech, or waits for the player's first when there is none.
  void Choose();
  void Release();
  void OnMechAdded(Mech* mech);
  void OnSelectedMechDestroyed(Unit* unit);
  void OnGroupSelected(PlayerMechsSelection* selection, const std::vector<Mech*>& mechs);
  Mech* selectedMech_ = nullptr;
  bool waitingForMech_ = false;
};

/// Take the nearest control point the player does not own.
class TutorialCaptureStage : public TutorialStage {
 public:
  /// The pointer stands this far above the point and frames a square of this side.
  static constexpr float POINTER_HEIGHT = 0.25f;
  static constexpr float POINTER_BOUND = 0.25f;
  std::string description;

  void Init(TutorialScenario* scenario, Callback callback) override;
  void Stop() override;
  ControlPoint* target() const { return target_; }
  /// Of the map's points not owned by the player, the nearest to the player's main point (the first of equals).
  ControlPoint* FindClosestControlPoint() const;

 private:
  void OnFactionUpdated(ControlPoint* point, Faction* owner);
  ControlPoint* target_ = nullptr;
};

/// Destroy the enemy's station, raised on a spot the player does not see.
class TutorialDestroyStage : public TutorialStage {
 public:
  engine::Color color{1, 0, 0, 1};
  std::string description;

  void Init(TutorialScenario* scenario, Callback callback) override;
  void Stop() override;
  /// The first spot the player does not see now, else the last; false when the map has none.
  /// Only spots the player's ground mechs can walk to from its base count, unless none can be
  /// reached: a station in a pocket cut off by water would end the tutorial unwinnable.
  bool FindSpot(engine::Vector3& spot) const;
  /// Whether a ground mech can walk from the player's main control point to the point.
  bool Reachable(engine::Vector3 point) const;
  Building* target() const { return target_; }

 private:
  Faction* enemyFaction() const;
  void OnTargetAdded(Building* building);
  void OnTargetDestroyed(Unit* unit);
  Building* target_ = nullptr;
};
