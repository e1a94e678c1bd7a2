/*
 * Walks the record cell by cell and turns each tile code into a scene object, gathering the
 * minimap's pieces on the way. A code is mapped to a scheme type and the neighbour codes it blends
 * with; the map turns those codes into a nine-bit mask, and the spawner is given both. Once every
 * tile stands, the spawner's renderers are combined into chunks and the pieces into a single mesh.
 * In demonstration mode the spawner is bypassed and the returned mesh stays empty.
 */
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
// All nine bits of the mask from Map::GetTileMask, 2^9 - 1, as if every neighbour matched.
constexpr int EVERY_NEIGHBOUR = 511;

struct Kind {
  SchemeType type;
  // Only a view; the arrays above are constants that live as long as the program, so the table may
  // keep pointing at them.
  std::span<const int> codes;  // empty: the full neighbourhood, whatever the neighbours
};

// The switch picks entries by position, so reordering the table means changing the indices too.
// Water and unknown codes give null.
const Kind* KindOf(int code) {
  static const Kind kinds[] = {{SchemeType::Sand, SAND_CODES},         {SchemeType::LowGround, LOW_GROUND_CODES},
                               {SchemeType::HighGround, HIGH_GROUND_CODES}, {SchemeType::Lift, LIFT_CODES},
                               {SchemeType::Obstacle, OBSTACLE_CODES}, {SchemeType::Props, {}}};
  switch (code) {
    case Map::SAND: return &kinds[0];
    case Map::LOW_GROUND: return &kinds[1];
    case Map::HIGH_GROUND: return &kinds[2];
    case Map::LIFT: return &kinds[3];
    case Map::OBSTACLE: return &kinds[4];
    case Map::PROPS: return &kinds[5];
    default: return nullptr;
  }
}
}  // namespace

// The copy is made in the parent's world; the current world is used only when there is no parent.
DemoTile* DemoTile::Instantiate(const engine::Template& demoTile, Vector3 point, engine::Transform* parent) {
  engine::World& world = parent ? parent->gameObject().world() : engine::World::current();
  engine::GameObject* o = world.Instantiate(demoTile, point, engine::Quaternion::identity(), parent);
  return o->GetComponent<DemoTile>();
}

// Fetched on first use and then kept, so a tileRenderer assigned later has no effect once a
// material is held.
engine::Material* DemoTile::material() {
  if (!material_ && tileRenderer) material_ = tileRenderer->material();
  return material_;
}

void DemoTile::SetColor(engine::Color value) {
  if (engine::Material* m = material()) m->color = value;
}

// Reads only the material already held, so it answers white until SetColor has fetched one.
engine::Color DemoTile::color() const { return material_ ? material_->color : engine::Color::white(); }

std::shared_ptr<engine::Mesh> MapRenderer::RenderWithMiniMap(Map& map) {
  const MapData& data = map.data();
  std::vector<engine::CombineInstance> entries;
  for (int x = 0; x < data.size; ++x) {
    for (int y = 0; y < data.size; ++y) {
      const int code = data.GetTile(x, y);
      const Vector3 point = map.MapToWorldPoint(x, y, false);
      if (demo) {
        // The code indexes colors directly, so a code beyond the list gets no square.
        if (code >= 0 && code < static_cast<int>(colors.size()) && demoTile) {
          if (DemoTile* tile = DemoTile::Instantiate(*demoTile, point, &goTransform())) {
            tile->gameObject().SetName(std::to_string(x) + "x" + std::to_string(y));
            tile->SetColor(colors[static_cast<size_t>(code)]);
          }
        }
        continue;
      }
      const Kind* kind = KindOf(code);
      if (!kind) continue;  // water, and codes the map does not know
      // Props list no codes, so they skip the neighbour test and always ask for the full shape.
      const int mask = kind->codes.empty() ? EVERY_NEIGHBOUR : map.GetTileMask(x, y, kind->codes);
      engine::CombineInstance entry;
      // The spawner fills in entry, which joins the minimap only when the spawner reports success.
      if (tileSpawner && tileSpawner->SpawnTileWithMiniMap(kind->type, map.setting, mask, point, entry))
        entries.push_back(entry);
    }
  }
  // Has to wait until the loop has spawned every tile, since it collects the renderers from the
  // spawner's children. It takes whatever hangs under the spawner, not just the tiles of this
  // call.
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
