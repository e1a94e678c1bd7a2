#include "player/MiniMapCursor.h"

#include <algorithm>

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
  // Kept whole inside the view: it stops at the edges as the camera does at the border.
  const engine::Vector2 size = frame ? frame->size() : engine::Vector2{};
  const float hx = std::max(0.0f, (viewSize - size.x) / 2), hy = std::max(0.0f, (viewSize - size.y) / 2);
  const engine::Vector3 local{std::clamp((p.x - mapSize / 2) * s, -hx, hx), std::clamp((p.z - mapSize / 2) * s, -hy, hy),
                              localPosition().z};
  if (local != localPosition()) SetLocalPosition(local);
}
