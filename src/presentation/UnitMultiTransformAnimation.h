// An authored animation of a unit's own parts: a sequence of stages, each of
// which moves, turns and scales some of the model's parts between two poses.
// It derives from the units' animation base, which the crate's opening shares.
#pragma once

#include <vector>

#include "battle/units/BuildingContainer.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

/// Stages played one after the other on frame time; each blends its parts
/// from a start pose to an end pose over its time.
class UnitMultiTransformAnimation : public UnitAnimation {
 public:
  struct Point {
    engine::Vector3 position;
    /// Euler angles, degrees.
    engine::Vector3 rotation;
    engine::Vector3 scale = engine::Vector3::one();
  };
  struct Transformation {
    std::vector<engine::Transform*> elements;
    Point startPoint;
    Point endPoint;
    /// Places every element at t (0 the start pose, 1 the end pose).
    void Lerp(float t) const;
  };
  struct Stage {
    /// Seconds.
    float time = 0;
    std::vector<Transformation> transformations;
    /// Back to the start pose, timer at 0.
    void Init();
    /// Moves on by dt; true once the stage's time is used up.
    bool Update(float dt);
    float timer() const { return timer_; }

   private:
    float timer_ = 0;
  };

  std::vector<Stage> stages;

  void Play() override;
  int stage() const { return stage_; }

 protected:
  void Update() override;

 private:
  int stage_ = 0;
};
