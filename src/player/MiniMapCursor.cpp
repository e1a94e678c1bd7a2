#include "player/MiniMapCursor.h"

#include "player/DynamicCamera.h"

void MiniMapCursor::SetArea(engine::Vector2 worldSize) {
  area_ = worldSize;
  const float s = Scale();
  if (frame) frame->SetSize({std::min(worldSize.x * s, viewSize), std::min(worldSize.y * s, viewSize)});
}

void MiniMapCursor::LateUpdate() {
  if (!camera) return;
  // The map's centre is the view's centre; north is up.
  const engine::Vector3 p = camera->position();
  const float s = Scale();
  const engine::Vector3 local{(p.x - mapSize / 2) * s, (p.z - mapSize / 2) * s, localPosition().z};
  if (local != localPosition()) SetLocalPosition(local);
}
