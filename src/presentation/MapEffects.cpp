#include "presentation/MapEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

using engine::Quaternion;
using engine::Vector3;

void MapEffectsController::Init(Map& map) {
  if (!effectPrefab) return;
  static constexpr int SQUARE[] = {Map::SAND, Map::PROPS};
  engine::RandomGenerator& random = engine::Random::Visual();
  for (Vector3 point : ChoosePlaces(map, area, SQUARE, minDistance, maxDistance, random)) {
    const Quaternion turn = Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0);
    Effect::Instantiate(*effectPrefab, point, turn, &goTransform());
  }
}

void GayserEffect::Start() {
  if (!meshFilter || skins.empty()) return;
  meshFilter->sharedMesh = skins[static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(skins.size())))];
}

void StormEffect::Start() {
  basePoint = position();
  const bool clockwise = engine::Random::Visual().value() > 0.5f;
  movingRotation = Quaternion::Euler(0, clockwise ? -speed : speed, 0);
  vector = Vector3::forward();
}

void StormEffect::FixedUpdate() {
  if (!(speed > 0)) return;  // a storm that cannot move stays at home
  if (timer > 0) {
    timer -= engine::Time::fixedDeltaTime();
    vector = movingRotation * vector;
    const float t = engine::Mathf::Clamp01(1 - timer / time);
    SetPosition(basePoint + vector * (range.min + (range.max - range.min) * t));
    return;
  }
  // A new leg; the storm stands still in this step.
  range.min = range.max;
  range.max = activeRange.random(engine::Random::Visual());
  // A leg lasts at least the step that moves it, so one of no length still
  // turns the storm once before the next begins.
  time = timer = std::max(std::fabs(range.max - range.min) / speed, engine::Time::fixedDeltaTime());
}

void MaterialsAnimator::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  for (Element& e : elements) {
    e.offset = e.offset + e.vector * dt;
    if (e.material) e.material->mainTextureOffset = e.offset;
  }
}
