/*
 * Turns a tile kind and a neighbourhood mask into a placed tile object. A pattern is first
 * expanded into the integer masks it accepts, BuildTables then files those masks per kind, and
 * Find looks an element up for both public spawn calls. Masks must be generated before the tables
 * are built, because the tables copy them as keys. Model variants and quarter turns are drawn from
 * the visual random generator.
 */
#include "map/Tiles.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

using engine::Quaternion;
using engine::Vector3;

const char* SchemeTypeName(SchemeType type) {
  static const char* const names[SCHEME_TYPES] = {"Sand", "LowGround", "HighGround", "Lift", "Obstacle", "Props"};
  int i = static_cast<int>(type);
  return i >= 0 && i < SCHEME_TYPES ? names[i] : "?";
}

// Ground entries 1, 3, 4 and 5 give a base of 2 + 8 + 16 + 32 = 58. With Anything at 0, 2, 6 and 8
// there are 16 masks, from 58 to 383; combination 5 takes free entries 0 and 6 and gives 58 + 1 +
// 64 = 123.
void TileMask::GenerateMasks() {
  masks.clear();
  int base = 0;
  std::vector<int> free;
  for (int k = 0; k < MASK_SIZE; ++k) {
    if (maskScheme[static_cast<size_t>(k)] == MaskType::Ground) base += 1 << k;
    if (maskScheme[static_cast<size_t>(k)] == MaskType::Anything) free.push_back(k);
  }
  // Without Anything entries this is 1, so the base alone is still stored.
  const int combinations = 1 << free.size();
  for (int c = 0; c < combinations; ++c) {
    int mask = base;
    for (size_t i = 0; i < free.size(); ++i)
      if (c & (1 << i)) mask += 1 << free[i];
    masks.push_back(mask);  // every combination gives a different value
  }
}

void TileSettings::ApplySetting(int index, engine::GameObject& tile) const {
  // Settings come from outside input: a negative one is as far out of range as a large one.
  if (index < 0 || index >= static_cast<int>(elements.size())) return;
  const auto& meshes = elements[static_cast<size_t>(index)].meshes;
  if (meshes.empty()) return;
  auto* filter = tile.GetComponent<engine::MeshFilter>();
  if (!filter) return;
  int pick = engine::Random::Visual().Range(0, static_cast<int>(meshes.size()));
  filter->sharedMesh = meshes[static_cast<size_t>(pick)];
}

TileSchemes::Element::Element() {
  for (int i = 0; i < 4; ++i) rotations[static_cast<size_t>(i)] = Quaternion::Euler(0, 90.0f * static_cast<float>(i), 0);
}

// A rotatable element draws anew on each call, so a caller that needs the turn twice has to keep
// the result.
Quaternion TileSchemes::Element::rotation() const {
  if (!rotatable) return prefabRotation;
  return rotations[static_cast<size_t>(engine::Random::Visual().Range(0, 4))];
}

// The tables point into the elements vectors, so a scheme's elements must not be added, removed or
// moved while the tables are in use.
void TileSpawner::BuildTables() {
  tilesMaps.assign(tileSchemes.size(), {});
  for (size_t i = 0; i < tileSchemes.size(); ++i) {
    // A missing scheme keeps its empty table, so that table positions still match SchemeType.
    if (!tileSchemes[i]) continue;
    const auto& elements = tileSchemes[i]->elements;
    for (size_t e = 0; e < elements.size(); ++e)
      for (int mask : elements[e].masks()) {
        auto [it, added] = tilesMaps[i].emplace(mask, &elements[e]);
        if (!added)
          engine::Log::Error(std::string("Tiles of ") + SchemeTypeName(static_cast<SchemeType>(i)) + ": mask " +
                             std::to_string(mask) + " of element " + std::to_string(e) + " is taken already.");
      }
  }
  built_ = true;
}

// Tables are built once on demand; after a change to tileSchemes, BuildTables has to be called
// again.
const TileSchemes::Element* TileSpawner::Find(SchemeType type, int mask) {
  if (!built_) BuildTables();
  int i = static_cast<int>(type);
  if (i < 0 || i >= static_cast<int>(tilesMaps.size())) return nullptr;
  const auto& table = tilesMaps[static_cast<size_t>(i)];
  auto it = table.find(mask);
  return it == table.end() ? nullptr : it->second;
}

engine::GameObject* TileSpawner::Spawn(const TileSchemes::Element& element, int setting, Vector3 point) {
  if (!element.prefab) return nullptr;
  engine::GameObject* tile = gameObject().world().Instantiate(*element.prefab, point, element.rotation(), &goTransform());
  if (element.settings) element.settings->ApplySetting(setting, *tile);
  return tile;
}

bool TileSpawner::SpawnTileWithMiniMap(SchemeType type, int setting, int mask, Vector3 point,
                                       engine::CombineInstance& combine) {
  const TileSchemes::Element* element = Find(type, mask);
  if (!element) return false;
  engine::GameObject* tile = Spawn(*element, setting, point);
  // False can also mean that the tile was spawned but has no minimap mesh; combine is then left
  // untouched.
  if (!tile || !element->miniMapMesh) return false;
  // A plain pointer: the element keeps owning the mesh, so its scheme must outlive the use of
  // combine.
  combine.mesh = element->miniMapMesh.get();
  combine.transform = tile->transform().localToWorldMatrix();
  return true;
}

engine::GameObject* TileSpawner::SpawnTile(SchemeType type, int setting, int mask, Vector3 point) {
  const TileSchemes::Element* element = Find(type, mask);
  return element ? Spawn(*element, setting, point) : nullptr;
}
