#include "map/MapWater.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

void MapWater::Init(int size, int setting) {
  const float side = static_cast<float>(size);
  SetPosition({side / 2, 0, side / 2});
  SetLocalScale({side, 1, side});
  if (material && rippleSize > 0) {
    // The plane may reach past the map; the ripples keep their size in the world.
    float span = 1;
    if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
      span = filter->sharedMesh->bounds().extents.x * 2;
    float repeats = side * span / rippleSize;
    material->mainTextureScale = {repeats, repeats};
  }
  // The setting comes from outside input; a negative one has no colour either.
  if (material && setting >= 0 && setting < static_cast<int>(colorSchemes.size()))
    material->color = colorSchemes[static_cast<size_t>(setting)];
}

void MapWater::Update() {
  if (!material) return;
  engine::Vector2 o = material->mainTextureOffset + scrollSpeed * engine::Time::deltaTime();
  // The texture repeats, so the offset stays small however long the battle.
  material->mainTextureOffset = {o.x - std::floor(o.x), o.y - std::floor(o.y)};
}

std::shared_ptr<engine::Texture> MapWater::MakeRippleTexture(int side) {
  auto t = std::make_shared<engine::Texture>(side, side);
  t->name = "Ripples";
  t->wrapMode = engine::TextureWrapMode::Repeat;
  const float k = 2.0f * engine::Mathf::PI / static_cast<float>(side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) * k;
      // Whole periods across the texture only, so the edges meet when it repeats.
      float w = std::sin(3 * fx + std::sin(2 * fy)) + std::sin(2 * fy - fx + 1.3f) + 0.6f * std::sin(5 * fx + 4 * fy);
      float crest = engine::Mathf::Clamp01((w - 0.9f) / 1.6f);
      float shade = 0.86f + 0.14f * engine::Mathf::Clamp01((w + 2.6f) / 5.2f) + 0.25f * crest;
      t->SetPixel(x, y, {shade, shade, shade, 0.86f + 0.14f * crest});
    }
  t->Apply();
  return t;
}
