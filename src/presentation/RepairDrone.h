// The small drones a building under repair shows. Each flies on an arc round
// the building's origin to the hover point of a repair point on its shell,
// works on the point with a laser, sparks and a sound for a random time, and
// then asks its repair controller for the next point.
//
// Positions are in the parent's (the building's) local space. The repair time
// is drawn from Random::Visual(): the drones are looks, the battle never waits
// for them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "battle/units/UnitPresentation.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

class AudioEffect;
class LaserEffect;
class ParticleEffect;

class RepairDrone : public AObject, public RepairDroneView {
 public:
  enum class State { None = 0, Follow = 1, Repair = 2 };

  /// The body that turns towards the repair point.
  engine::Transform* view = nullptr;
  LaserEffect* lazer = nullptr;
  /// Sparks at the point.
  ParticleEffect* effect = nullptr;
  AudioEffect* sound = nullptr;
  /// Upward component of the hover direction.
  float repairHeightRatio = 1;
  /// Hover distance from the repair point.
  float repairDistance = 1;
  float minRepairTime = 1, maxRepairTime = 3;
  /// Flight speed factor.
  float speed = 2;
  engine::Renderer* droneRenderer = nullptr;
  /// Indexed by faction id.
  std::vector<std::shared_ptr<engine::Material>> colorsSchemes;
  /// Switched by the fog of war.
  std::vector<engine::Renderer*> renderers;

  /// An active drone from the pool at that pose, under parent.
  static RepairDrone* Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                  engine::Quaternion rotation, engine::Transform* parent);

  void Init(Faction* faction) override;
  void SetTask(engine::Vector3 target, std::function<void(RepairDroneView*)> done) override;
  void SetVisible(bool value) override;
  void Remove() override;

  /// Where a drone hovers to work on point t: outside the building, away from
  /// its centre and above the point.
  static engine::Vector3 HoverPoint(engine::Vector3 t, float heightRatio, float distance);

  State state() const { return state_; }
  float repairTime() const { return repairTime_; }
  float timer() const { return timer_; }
  engine::Vector3 destination() const { return destination_; }
  engine::Vector3 target() const { return target_; }

 protected:
  void Update() override;

 private:
  void Arrive();
  void Finish();
  void Face();
  /// The beam's renderer draws only while the drone works in sight: a hidden beam is
  /// collapsed, not gone, and would cost a draw call for every drone in flight.
  void UpdateBeam();

  float repairTime_ = 0;
  State state_ = State::None;
  engine::Vector3 destination_;
  engine::Vector3 target_;
  float timer_ = 0;
  bool visible_ = true;
  std::function<void(RepairDroneView*)> callback;
};
