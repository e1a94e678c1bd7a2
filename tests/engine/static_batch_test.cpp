// Static batching: meshes that never move merged per material, layer and chunk.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batch.h"

using namespace engine;

namespace {

TEST(StaticBatchingTest, MergesPerMaterialLayerAndChunkAndSwitchesTheOriginalsOff) {
  World world;
  GameObject* root = world.CreateObject("Tiles");
  root->transform().SetPosition({100, 0, 0});  // merged meshes sit in the parent's frame
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
  auto cube = Meshes::Cube();
  std::vector<MeshRenderer*> renderers;
  auto add = [&](Vector3 at, std::shared_ptr<Material> m, int layer = 0) {
    GameObject* o = world.CreateObject("tile", &root->transform());
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = cube;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    renderers.push_back(r);
    return r;
  };
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 4; ++z) add({100.0f + static_cast<float>(x), 0, static_cast<float>(z)}, a);  // two chunks of 4
  add({101, 0, 1}, b);     // another material, same chunk
  add({101, 0, 2}, a, 8);  // another layer
  MeshRenderer* two = add({102, 0, 2}, a);
  two->SetSharedMaterials({a, b});  // two materials: left as it is
  GameObject* empty = world.CreateObject("empty", &root->transform());
  auto* bare = empty->AddComponent<MeshRenderer>();  // no mesh: left as it is
  bare->SetSharedMaterial(a);
  renderers.push_back(bare);

  auto chunks = StaticBatching::Combine(renderers, root->transform(), 4);
  ASSERT_EQ(chunks.size(), 4u);  // two chunks of a, one of b, one on layer 8
  int vertices = 0;
  for (GameObject* c : chunks) {
    EXPECT_EQ(c->transform().parent(), &root->transform());
    vertices += c->GetComponent<MeshFilter>()->sharedMesh->vertexCount();
  }
  EXPECT_EQ(vertices, 34 * cube->vertexCount());
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->enabled(), r == two || r == bare);
  // The first chunk holds x 0..3 of material a: its box spans the cells it merged.
  Bounds first = chunks[0]->GetComponent<MeshRenderer>()->bounds();
  EXPECT_NEAR(first.min().x, 99.5f, 1e-4);
  EXPECT_NEAR(first.max().x, 103.5f, 1e-4);

  // One camera over it all: a draw item per chunk and the renderers left on.
  GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().SetPosition({104, 20, 2});
  cam->transform().SetEulerAngles({90, 0, 0});
  Camera* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 10;
  DrawList list;
  BuildDrawList(*camera, list);
  EXPECT_EQ(list.opaque.size(), 4u + 2u);  // four chunks, and the two materials of the one left alone
}

TEST(StaticBatchingTest, ChunksOfOnePlaceComeInTheOrderTheirMaterialsWereMade) {
  // The later material sits lower in memory; the chunks, and so the draw order
  // of what they merge, must still follow the order of creation.
  std::array<std::optional<Material>, 2> slots;
  slots[1].emplace(ShaderKind::LitOpaque);
  slots[0].emplace(ShaderKind::LitOpaque);
  auto first = std::shared_ptr<Material>(&*slots[1], [](Material*) {});
  auto second = std::shared_ptr<Material>(&*slots[0], [](Material*) {});
  World world;
  GameObject* root = world.CreateObject("Tiles");
  std::vector<MeshRenderer*> renderers;
  for (const auto& m : {second, first, second}) {
    GameObject* o = world.CreateObject("tile", &root->transform());
    o->AddComponent<MeshFilter>()->sharedMesh = Meshes::Cube();
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    renderers.push_back(r);
  }
  auto chunks = StaticBatching::Combine(renderers, root->transform(), 4);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0]->GetComponent<MeshRenderer>()->sharedMaterial(), first);
  EXPECT_EQ(chunks[1]->GetComponent<MeshRenderer>()->sharedMaterial(), second);
}

}  // namespace
