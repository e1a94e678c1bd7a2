/*
 * Plays the stages in order, each blending its parts by elapsed time over stage time. Play puts
 * the first stage in its start pose, and Update advances the current one until it reports its end,
 * then prepares the next or stops.
 */
#include "presentation/UnitMultiTransformAnimation.h"

#include "engine/core/world.h"

using engine::Quaternion;
using engine::Vector3;

void UnitMultiTransformAnimation::Transformation::Lerp(float t) const {
  const Vector3 position = Vector3::Lerp(startPoint.position, endPoint.position, t);
  const Vector3 scale = Vector3::Lerp(startPoint.scale, endPoint.scale, t);
  const Quaternion rotation =
      Quaternion::Slerp(Quaternion::Euler(startPoint.rotation), Quaternion::Euler(endPoint.rotation), t);
  for (engine::Transform* e : elements) {
    if (!e) continue;
    e->SetLocalPositionAndRotation(position, rotation);
    e->SetLocalScale(scale);
  }
}

void UnitMultiTransformAnimation::Stage::Init() {
  timer_ = 0;
  for (const Transformation& t : transformations) t.Lerp(0);
}

bool UnitMultiTransformAnimation::Stage::Update(float dt) {
  timer_ += dt;
  // A stage of no time ends at once in its end pose.
  const float t = time > 0 ? timer_ / time : 1;
  for (const Transformation& tr : transformations) tr.Lerp(t);
  return timer_ >= time;
}

void UnitMultiTransformAnimation::Play() {
  stage_ = 0;
  if (stages.empty()) {
    // An empty list must not start playing, because Update indexes the current stage without a
    // check of its own.
    UnitAnimation::Stop();
    return;
  }
  stages.front().Init();
  UnitAnimation::Play();
}

void UnitMultiTransformAnimation::Update() {
  if (!isPlaying()) return;
  // Time beyond a stage's end is not carried over: the next stage starts with its timer at 0.
  if (!stages[static_cast<size_t>(stage_)].Update(engine::Time::deltaTime())) return;
  ++stage_;
  if (stage_ < static_cast<int>(stages.size()))
    stages[static_cast<size_t>(stage_)].Init();
  else
    Stop();
}
