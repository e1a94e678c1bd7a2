/*
 * Groups single-material renderers by layer, ground chunk and material, then bakes each group into
 * one mesh on a new child of the given parent. Sources are switched off after their chunk exists,
 * and the ordered map fixes the order of the returned objects.
 */
#include "engine/render/static_batch.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine::StaticBatching {

std::vector<GameObject*> Combine(const std::vector<MeshRenderer*>& renderers, Transform& parent, float chunkSize) {
  // Layer, chunk x, chunk z, material serial: the chunks are made in an order
  // that does not depend on where the materials sit in memory.
  using Key = std::tuple<int, int, int, uint64_t>;
  struct Chunk {
    std::shared_ptr<Material> material;
    std::vector<CombineInstance> parts;
    std::vector<MeshRenderer*> members;
  };
  std::map<Key, Chunk> chunks;
  const Matrix4x4 toParent = parent.worldToLocalMatrix();
  const float size = chunkSize > 0 ? chunkSize : 1.0f;
  for (MeshRenderer* r : renderers) {
    if (!r || r->sharedMaterials().size() != 1 || !r->sharedMaterial()) continue;
    auto* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) continue;
    Vector3 at = r->transform().position();
    // floor keeps chunks equal in size across zero: with size 10, x = -3 falls in chunk -1 and x =
    // 3 in chunk 0, where a plain cast would put both in 0.
    Key key{r->gameObject().layer(), static_cast<int>(std::floor(at.x / size)), static_cast<int>(std::floor(at.z / size)),
            r->sharedMaterial()->serial()};
    Chunk& c = chunks[key];
    c.material = r->sharedMaterial();
    // Vertices are baked in the parent's local space because the chunk becomes its child. The mesh
    // pointer is borrowed, so the filters must keep their meshes until CombineMeshes has run.
    c.parts.push_back({filter->sharedMesh.get(), toParent * r->transform().localToWorldMatrix()});
    c.members.push_back(r);
  }
  std::vector<GameObject*> made;
  for (auto& [key, c] : chunks) {
    auto [layer, cx, cz, serial] = key;
    GameObject* o = GameObject::Create("Static " + std::to_string(cx) + "x" + std::to_string(cz), &parent);
    o->SetLayer(layer);
    auto mesh = std::make_shared<Mesh>(o->name());
    mesh->CombineMeshes(c.parts);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(c.material);
    for (MeshRenderer* r : c.members) r->SetEnabled(false);
    made.push_back(o);
  }
  return made;
}

}  // namespace engine::StaticBatching
