// Factories (and the airport, a factory of air mechs) take the faction's mech
// orders of their kind one at a time and advance them; the finished mech is
// spawned at the factory's dock by whoever listens to the order manager.
#pragma once

#include "battle/units/Building.h"
#include "battle/faction/FactionOrderManager.h"

class Factory : public Building {
 public:
  static constexpr int DELAY = 5;

  /// The kind of mechs it builds.
  Unit::Kind constructionKind = Unit::Kind::Ground;
  /// Local spawn point.
  engine::Vector3 dockPoint{0, 0, 2};

  engine::Vector3 GetSpawnPoint() const { return goTransform().TransformPoint(dockPoint); }
  FactionOrderManager::MechOrder* mechOrder() const { return mechOrder_; }

  /// Hands an unfinished order back to the queue, with the time already spent on it.
  void Destroy() override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  FactionOrderManager::MechOrder* mechOrder_ = nullptr;
};
