// A refinery keeps one mining drone and turns the minerals it unloads into its
// faction's income. A drone that dies is replaced after respawnTime.
#pragma once

#include "battle/units/Building.h"

class Refinery;

/// What a refinery needs of its drone: a unit that it starts with itself as
/// home. The mining drone derives from it; this base only joins the faction.
class RefineryDrone : public Unit {
 public:
  using Unit::Init;
  virtual void Init(Refinery* refinery);
  Refinery* refinery() const { return refinery_; }

 private:
  Refinery* refinery_ = nullptr;
};

class Refinery : public Building {
 public:
  static constexpr float SPAWN_DELAY = 1.0f;

  const engine::Template* dronePrefab = nullptr;
  /// Seconds from a drone's death to its replacement.
  float respawnTime = 10;
  /// Local point where the drone appears.
  engine::Vector3 dockPoint{0, 0, 2};

  RefineryDrone* drone() const { return drone_; }

  /// The drone unloads: the minerals become the faction's income.
  void Load(int minerals);
  /// The point at the refinery's edge towards pivot, on the ground navigation mesh when one is near.
  engine::Vector3 GetUploadPoint(engine::Vector3 pivot);

  void OnInitiated() override;
  void Destroy() override;

 protected:
  void FixedUpdate() override;

 private:
  void OnDroneDestroyed(Unit* unit);

  RefineryDrone* drone_ = nullptr;
  float spawnTimer = 0;
};
