// A refinery's mining drone: a small ground unit of the refinery's faction that
// shuttles between a mineral field of the control point it was born in and the
// refinery's edge, turning each load into faction income, for ever.
//
// The cycle runs on every DELAY-th physics step without a random phase, so all
// drones act on the same steps and their timers count in blocks of DELAY steps.
#pragma once

#include <cstdint>

#include "battle/units/Refinery.h"
#include "map/MineralPoint.h"

class DroneModelView;
class FogOfWarObserver;
class Movement;
class UnitStatusBarView;
namespace engine {
struct Template;
}

class Drone : public RefineryDrone {
 public:
  enum class State : int { None = 0, Follow = 1, Mining = 2, Return = 3, Uploading = 4, Disable = 5 };

  /// The drone acts on every DELAY-th physics step.
  static constexpr int DELAY = 5;
  /// Degrees within which the drone faces its crystal and mines.
  static constexpr float MIN_MINNING_ANGLE = 1.0f;

  // Pieces of the drone's template; any may be missing.
  Movement* movement = nullptr;
  DroneModelView* view = nullptr;
  /// Tells a drone of a non-allied faction when the fog shows or hides it.
  FogOfWarObserver* observer = nullptr;
  const engine::Template* explosionEffect = nullptr;
  const engine::Template* statusBarPrefab = nullptr;
  engine::Vector3 statusBarOffset{0, 1, 0};
  /// Size of a selection frame; the drone's bar has none.
  float statusRectSize = 1;

  // Avoidance priorities (lower is made way for).
  int32_t followPriority = 30;
  int32_t miningPriority = 20;
  int32_t returnPriority = 25;
  int32_t uploadingPriority = 20;

  float speed = 2;
  /// Degrees per second, scaled down near the goal, while facing the crystal.
  float rotateSpeed = 180;
  /// Seconds.
  float miningTime = 4;
  float uploadingTime = 2;
  /// Minerals asked of the crystal per trip.
  int32_t mineralsCapacity = 8;

  /// Minerals carried on the last trip; kept after unloading until the next extraction.
  int32_t minerals() const { return minerals_; }
  UnitStatusBarView* statusBar() const { return statusBar_; }
  State state() const { return state_; }
  /// Seconds of mining or unloading left.
  float timer() const { return timer_; }
  MineralPoint* mineralPoint() const { return mineralPoint_.get(); }
  const MineralPoint::MiningSpot& miningSpot() const { return miningSpot_; }

  /// Starts the drone for its refinery: called right after it is taken from the pool.
  void Init(Refinery* refinery) override;
  /// The nearest mineral field of the control point under the drone (the first
  /// listed wins ties); none outside a control point or on one without fields.
  MineralPoint* FindMineralPoint();

  void Destroy() override;
  void Mark(float time) override;
  void Explose() override;
  void OnHealthUpdated() override;
  void SetVisible(bool value) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  using RefineryDrone::Init;
  void OnDestinationReached(Movement* source);
  /// Sets off for point; a drone already standing there has arrived at once.
  void Travel(engine::Vector3 point);
  void SetAvoidancePriority(int32_t value);

  int32_t minerals_ = 0;
  UnitStatusBarView* statusBar_ = nullptr;
  State state_ = State::None;
  float timer_ = 0;
  engine::Ref<MineralPoint> mineralPoint_;
  MineralPoint::MiningSpot miningSpot_;
};
