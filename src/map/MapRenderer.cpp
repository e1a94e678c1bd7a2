#include "map/MapRenderer.h"

#include <array>
#include <span>
#include <string>

#include "engine/render/static_batch.h"
#include "map/MapData.h"
#include "map/Tiles.h"

using engine::Vector3;

namespace {
// The neighbour codes each kind blends with: sand with every land cell, a
// plateau with its lifts and a lift with its plateau.
constexpr std::array<int, 6> SAND_CODES{Map::SAND, Map::LOW_GROUND, Map::HIGH_GROUND, Map::OBSTACLE, Map::LIFT,
                                        Map::PROPS};
constexpr std::array<int, 1> LOW_GROUND_CODES{Map::LOW_GROUND};
constexpr std::array<int, 2> HIGH_GROUND_CODES{Map::HIGH_GROUND, Map::LIFT};
constexpr std::array<int, 2> LIFT_CODES{Map::LIFT, Map::HIGH_GROUND};
constexpr std::array<int, 1> OBSTACLE_CODES{Map::OBSTACLE};
constexpr int EVERY_NEIGHBOUR = 511;
}  // namespace

DemoTile* DemoTile::Instantiate(const engine::Template& demoTile, Vector3 point, engine::Transform* parent) {
  engine::World& world = parent ? parent->gameObject().world() : engine::World::current();
  engine::GameObject* o = world.Instantiate(demoTile, point, engine::Quaternion::identity(), parent);
  return o->GetComponent<DemoTile>();
}

engine::Material* DemoTile::material() {
  if (!material_ && tileRenderer) material_ = tileRenderer->material();
  return material_;
}

void DemoTile::SetColor(engine::Color value) {
  if (engine::Material* m = material()) m->color = value;
}

engine::Color DemoTile::color() const { return material_ ? material_->color : engine::Color::white(); }

std::shared_ptr<engine::Mesh> MapRenderer::RenderWithMiniMap(Map& map) {
  const MapData& data = map.data();
  std::vector<engine::CombineInstance> entries;
  for (int x = 0; x < data.size; ++x) {
    for (int y = 0; y < data.size; ++y) {
      const int code = data.GetTile(x, y);
      const Vector3 point = map.MapToWorldPoint(x, y, false);
      if (demo) {
        if (code >= 0 && code < static_cast<int>(colors.size()) && demoTile) {
          if (DemoTile* tile = DemoTile::Instantiate(*demoTile, point, &goTransform())) {
            tile->gameObject().SetName(std::to_string(x) + "x" + std::to_string(y));
            tile->SetColor(colors[static_cast<size_t>(code)]);
          }
        }
        continue;
      }
      SchemeType type;
      int mask = 0;
      switch (code) {
        case Map::SAND: type = SchemeType::Sand, mask = map.GetTileMask(x, y, SAND_CODES); break;
        case Map::LOW_GROUND: type = SchemeType::LowGround, mask = map.GetTileMask(x, y, LOW_GROUND_CODES); break;
        case Map::HIGH_GROUND: type = SchemeType::HighGround, mask = map.GetTileMask(x, y, HIGH_GROUND_CODES); break;
        case Map::LIFT: type = SchemeType::Lift, mask = map.GetTileMask(x, y, LIFT_CODES); break;
        case Map::OBSTACLE: type = SchemeType::Obstacle, mask = map.GetTileMask(x, y, OBSTACLE_CODES); break;
        case Map::PROPS: type = SchemeType::Props, mask = EVERY_NEIGHBOUR; break;
        default: continue;  // water, and codes the map does not know
      }
      engine::CombineInstance entry;
      if (tileSpawner && tileSpawner->SpawnTileWithMiniMap(type, map.setting, mask, point, entry)) entries.push_back(entry);
    }
  }
  if (!demo && tileSpawner && staticChunkSize > 0) {
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::Transform* tile : tileSpawner->goTransform().children())
      for (auto* r : tile->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) renderers.push_back(r);
    engine::StaticBatching::Combine(renderers, tileSpawner->goTransform(), static_cast<float>(staticChunkSize));
  }
  auto mesh = std::make_shared<engine::Mesh>("MiniMap");
  mesh->CombineMeshes(entries);
  return mesh;
}
