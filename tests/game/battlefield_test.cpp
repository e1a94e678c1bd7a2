// The battlefield drawn over generated maps: a tile on every land cell in the
// setting's models, the water, the minimap camera and its points, the drawn
// fog, and a battle that stays the same battle when it is drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_paths.h"
#include "content/tiles/TileModels.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "game/Battlefield.h"
#include "game/HeadlessBattle.h"
#include "player/DynamicCamera.h"
#include "map/FogOfWarController.h"
#include "map/FogOfWarObserver.h"
#include "map/FogOfWarView.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapRenderer.h"
#include "map/MapWater.h"
#include "map/MiniMapController.h"
#include "map/Tiles.h"

using namespace engine;

namespace {

struct DrawnMap {
  World world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  Battlefield drawn;
  DrawnMap(FogOfWarCamera* camera = nullptr) {
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    auto sets = content::LoadMapSets();
    if (sets) map->mapConfigsManager = *sets;
    drawn = AddBattlefield(world, *map, camera);
  }
  TileSpawner* spawner() { return world.FindObjectOfType<TileSpawner>(); }
};

class EveryMapTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryMapTest, EveryLandCellGetsATileOfItsSetting) {
  auto [size, setting] = GetParam();
  const char* names[] = {"Desert", "Barren", "Ice"};
  for (uint32_t seed : {3u, 11u}) {
    Random::InitState(seed);
    DrawnMap d;
    d.map->Init(size, 4, setting);
    const MapData& data = d.map->data();
    ASSERT_GT(data.size, 0);
    std::set<std::pair<int, int>> land, tiles;
    for (int x = 0; x < data.size; ++x)
      for (int y = 0; y < data.size; ++y)
        if (data.GetTile(x, y) != Map::WATER) land.insert({x, y});
    int chunks = 0;
    for (Transform* t : d.spawner()->goTransform().children()) {
      if (t->gameObject().name().rfind("Static ", 0) == 0) {
        ++chunks;
        continue;
      }
      Vector3 p = t->position();
      EXPECT_TRUE(tiles.insert({Mathf::RoundToInt(p.x), Mathf::RoundToInt(p.z)}).second) << "two tiles on a cell";
      const auto* filter = t->gameObject().GetComponent<MeshFilter>();
      ASSERT_TRUE(filter && filter->sharedMesh);
      EXPECT_EQ(filter->sharedMesh->name.rfind(names[setting], 0), 0u) << filter->sharedMesh->name;
      EXPECT_FALSE(t->gameObject().GetComponent<MeshRenderer>()->enabled());  // drawn by its chunk
    }
    EXPECT_EQ(tiles, land) << "size " << size << " setting " << setting << " seed " << seed;
    // The setting's water: its own colour, and never so dark it reads as a hole.
    const Color water = d.drawn.water->material->color;
    EXPECT_EQ(water, content::tiles::WaterColor(setting));
    EXPECT_GT(water.r + water.g + water.b, 0.6f) << "setting " << setting;
    for (int other = 0; other < 3; ++other) {
      if (other != setting) {
        EXPECT_NE(water, content::tiles::WaterColor(other)) << setting << " and " << other;
      }
    }
    // A chunk of 16 by 16 cells per part of the map with tiles: few objects to cull.
    EXPECT_GT(chunks, 0);
    EXPECT_LE(chunks, ((data.size + 15) / 16 + 1) * ((data.size + 15) / 16 + 1));
  }
}

TEST(LiftTilesTest, EveryRampRunsDownTheWayTheNavigationMeshSlopes) {
  int ramps = 0;
  for (int size : {0, 1, 2})
    for (uint32_t seed : {2u, 9u, 23u}) {
      Random::InitState(seed);
      DrawnMap d;
      d.map->Init(size, 4, 0);
      const MapData& data = d.map->data();
      for (Transform* t : d.spawner()->goTransform().children()) {
        Vector3 p = t->position();
        const int x = Mathf::RoundToInt(p.x), y = Mathf::RoundToInt(p.z);
        if (t->gameObject().name().rfind("Static ", 0) == 0 || data.GetTile(x, y) != Map::LIFT) continue;
        // The bake's rule: the first step whose back is plateau and whose front is neither plateau nor lift.
        Map::Point slope{0, 0};
        for (Map::Point s : {Map::Point{1, 0}, Map::Point{-1, 0}, Map::Point{0, 1}, Map::Point{0, -1}}) {
          Map::Point back{x - s.x, y - s.y}, front{x + s.x, y + s.y};
          if (!data.Contains(back) || !data.Contains(front)) continue;
          int f = data.GetTile(front);
          if (data.GetTile(back) == Map::HIGH_GROUND && f != Map::HIGH_GROUND && f != Map::LIFT) {
            slope = s;
            break;
          }
        }
        const std::string& mesh = t->gameObject().GetComponent<MeshFilter>()->sharedMesh->name;
        if (slope == Map::Point{0, 0}) continue;
        ASSERT_NE(mesh.find("Ramp"), std::string::npos) << "lift at " << x << "," << y << " shows " << mesh;
        Vector3 down = t->rotation() * Vector3::forward();  // a ramp runs down along its +z
        EXPECT_NEAR(down.x, static_cast<float>(slope.x), 1e-4) << "lift at " << x << "," << y;
        EXPECT_NEAR(down.z, static_cast<float>(slope.y), 1e-4) << "lift at " << x << "," << y;
        ++ramps;
      }
    }
  EXPECT_GT(ramps, 100);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSettings, EveryMapTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2)));

TEST(MapWaterTest, CentredUnderTheMapAndColouredForTheSetting) {
  World world;
  auto* water = world.CreateObject("Water")->AddComponent<MapWater>();
  water->material = std::make_shared<Material>(ShaderKind::Water);
  const Color own{0.1f, 0.2f, 0.3f, 1};
  water->colorSchemes = {Color::red(), Color::green()};
  struct Case {
    int setting;
    Color expected;
  } cases[] = {{1, Color::green()}, {0, Color::red()}, {2, Color::red()}, {-1, Color::red()}};
  water->material->color = own;
  water->Init(64, 5);  // beyond the colours: the material keeps its own
  EXPECT_EQ(water->material->color, own);
  water->Init(64, -1);  // and so it does for a negative setting
  EXPECT_EQ(water->material->color, own);
  for (const Case& c : cases) {
    water->Init(64, c.setting);
    EXPECT_EQ(water->material->color, c.expected) << c.setting;  // the last colour stays when out of range
  }
  EXPECT_EQ(water->position(), Vector3(32, 0, 32));
  EXPECT_EQ(water->goTransform().localScale(), Vector3(64, 1, 64));
  // The ripples drift with time and stay within one repeat.
  world.RunFrames(30);
  Vector2 o = water->material->mainTextureOffset;
  EXPECT_GT(o.x, 0);
  EXPECT_LT(o.x, 1);
}

TEST(MiniMapTest, BakesOnceThenWaitsForItsTextureAndMapsPointsBack) {
  Random::InitState(4);
  DrawnMap d;
  d.map->Init(1, 2, 0);
  MiniMapController* mini = d.drawn.miniMap;
  Camera* camera = mini->rendererCamera;
  const float side = static_cast<float>(d.map->data().size);
  EXPECT_EQ(camera->orthographicSize, side / 2);
  EXPECT_FALSE(camera->enabled());  // nothing drawn until the minimap view gives its texture
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_EQ(camera->cullingMask, 1u << MiniMapController::MINIMAP_LAYER);
  ASSERT_NE(mini->backgroundTexture, nullptr);
  EXPECT_EQ(mini->backgroundTexture->depthBits(), MiniMapController::DEFAULT_BUFFER);
  EXPECT_TRUE(mini->backgroundView.renderer->enabled());
  EXPECT_FALSE(mini->modelView.renderer->enabled());
  EXPECT_EQ(mini->backgroundView.renderer->sharedMaterial()->mainTexture(), mini->backgroundTexture);
  EXPECT_GT(mini->modelView.meshFilter->sharedMesh->vertexCount(), 0);
  // The player's side hands the discovered mask over.
  mini->SetBackgroundFogTexture(d.map->fogController->fogTexture());
  EXPECT_EQ(mini->backgroundView.renderer->sharedMaterial()->GetTexture("_MaskTex"), d.map->fogController->fogTexture());

  struct Case {
    Vector2 point;
    Vector3 world;
  } cases[] = {{{-1, -1}, {0, 20, 0}}, {{1, 1}, {side, 20, side}}, {{1, -1}, {side, 20, 0}},
               {{-1, 1}, {0, 20, side}}, {{0, 0}, {side / 2, 20, side / 2}}};
  for (const Case& c : cases) {
    Vector3 got = mini->GetWorldPoint(c.point);
    EXPECT_NEAR(got.x, c.world.x, 1e-3) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(got.y, c.world.y, 1e-3) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(got.z, c.world.z, 1e-3) << c.point.x << "," << c.point.y;
  }

  auto shown = std::make_shared<RenderTexture>(128);
  mini->SetRenderTexture(shown);
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(camera->targetTexture, shown);
  EXPECT_NE(camera->targetTexture, mini->backgroundTexture);
  // The battle's own cameras never see the minimap layer's objects.
  for (const Renderer* r : RenderRegistry::renderers())
    if (&r->gameObject().world() == &d.world && r->gameObject().layer() == MiniMapController::MINIMAP_LAYER) {
      EXPECT_TRUE(r->gameObject().transform().root() == &mini->goTransform());
    }
}

// A camera rig that stays put unless moved, with the battle camera's zoom range.
struct Rig : FogOfWarCamera {
  World* world;
  GameObject* object;
  explicit Rig(World& w) : world(&w), object(w.CreateObject("Rig")) {}
  const Transform& rigTransform() const override { return object->transform(); }
  float zoomRangeMax() const override { return 4; }
  float aspect() const override { return 1.5f; }
  void Move(Vector3 to) {
    Vector3 delta = to - object->transform().position();
    object->transform().SetPosition(to);
    onPositionUpdated.Invoke(delta);
  }
};

TEST(FogOfWarViewTest, FollowsTheCameraAndRecoloursOnlyWhenFlagged) {
  World world;
  Rig rig(world);
  rig.object->transform().SetPosition({10, 0, 10});
  GameObject* mapObject = world.CreateObject("Map");
  auto* fog = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
  GameObject* viewObject = world.CreateObject("View");
  auto* view = viewObject->AddComponent<FogOfWarView>();
  view->meshFilter = viewObject->AddComponent<MeshFilter>();
  view->dynamicCamera = &rig;
  fog->view = view;
  fog->Init(32, &mapObject->transform());

  // (4 + 1) * 1.5 = 7.5 to each side, 5 forward and back: 15 by 10 vertices.
  EXPECT_EQ(view->width(), 15);
  EXPECT_EQ(view->height(), 10);
  EXPECT_EQ(view->mesh()->vertexCount(), 150);
  EXPECT_EQ(view->mesh()->triangles().size(), static_cast<size_t>(14 * 9 * 6));
  EXPECT_EQ(view->position(), Vector3(10, 0, 10));
  EXPECT_TRUE(view->Contains({16, 0, 13}));
  EXPECT_FALSE(view->Contains({18, 0, 10}));
  EXPECT_TRUE(view->updateFlag);
  world.Frame();
  EXPECT_FALSE(view->updateFlag);
  for (const Color& c : view->mesh()->colors()) EXPECT_EQ(c, view->fogColor);
  const uint64_t version = view->mesh()->version();
  world.RunFrames(5);
  EXPECT_EQ(view->mesh()->version(), version);  // nothing changed: nothing recoloured

  // A dispeller far outside the view fades cells nobody draws here.
  auto* far = world.CreateObject("far")->AddComponent<FogOfWarObserver>();
  far->range = 3;
  far->SetPosition({28, 0, 28});
  far->InitAsDispeller();
  world.RunFrames(3);
  EXPECT_EQ(view->mesh()->version(), version);
  // One inside the view: its cells clear and the view recolours.
  auto* near = world.CreateObject("near")->AddComponent<FogOfWarObserver>();
  near->range = 3;
  near->SetPosition({10, 0, 10});
  near->InitAsDispeller();
  world.RunFrames(60);  // two seconds: the fade is done
  EXPECT_GT(view->mesh()->version(), version);
  const int middle = 7 + 5 * view->width();  // the vertex over (10, 10)
  EXPECT_EQ(view->mesh()->colors()[static_cast<size_t>(middle)], view->clearColor);

  // Moving within one fog cell leaves the view; into the next it snaps there.
  rig.Move({10.3f, 0, 10.2f});
  EXPECT_EQ(view->position(), Vector3(10, 0, 10));
  EXPECT_FALSE(view->updateFlag);
  rig.Move({12.6f, 0, 10.2f});
  EXPECT_EQ(view->position(), Vector3(13, 0, 10));
  EXPECT_TRUE(view->updateFlag);
  // Recoloured where it now stands: every vertex takes the cell under it there.
  auto followsItsCells = [&] {
    world.Frame();
    const Matrix4x4& toWorld = viewObject->transform().localToWorldMatrix();
    const auto& vertices = view->mesh()->vertices();
    int wrong = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
      const float density = Mathf::Clamp01(fog->GetFog(toWorld.MultiplyPoint3x4(vertices[i])));
      wrong += view->mesh()->colors()[i] != Color::Lerp(view->clearColor, view->fogColor, density);
    }
    return wrong;
  };
  EXPECT_EQ(followsItsCells(), 0);
  EXPECT_NE(view->mesh()->colors()[static_cast<size_t>(middle)], view->clearColor) << "the clear cells moved left";
  // The map itself moved under the view (no snap): the view looks its cells up again.
  mapObject->transform().SetPosition({2, 0, 0});
  view->UpdateView();
  EXPECT_EQ(followsItsCells(), 0);
}

std::string WithoutWallTime(BattleSummary s) {
  s.wallTime = 0;
  return json::ToJson(s);
}

TEST(BattlefieldTest, DrawingTheBattlefieldLeavesTheBattleAsItWas) {
  auto run = [](bool drawn, uint32_t& next) {
    HeadlessBattle b;
    std::string error;
    EXPECT_TRUE(ParseBattleConfig(
        R"({"size":2,"setting":2,"resources":1500,"mode":0,"demo":true,"enemies":[{"faction":0,"resources":300},{"faction":1,"resources":300}]})",
        b.config, &error))
        << error;
    b.seed = 21;
    b.maxMinutes = 0.5;
    b.drawBattlefield = drawn;
    size_t tiles = 0;
    b.prepare = [&](World& w) {
      if (drawn) {
        EXPECT_NE(w.FindObjectOfType<MapRenderer>(), nullptr);
      }
    };
    b.everyFrame = [&](World& w) {
      if (auto* s = w.FindObjectOfType<TileSpawner>()) tiles = static_cast<size_t>(s->goTransform().childCount());
    };
    BattleSummary summary = b.Run();
    next = Random::Shared().NextU32();
    if (drawn) {
      EXPECT_GT(tiles, 3000u);
    }
    return WithoutWallTime(summary);
  };
  uint32_t plainNext = 0, drawnNext = 0;
  std::string plain = run(false, plainNext);
  std::string drawn = run(true, drawnNext);
  EXPECT_EQ(drawn, plain);
  EXPECT_EQ(drawnNext, plainNext);
}

}  // namespace

namespace {

TEST(BattlefieldTest, TheLargestMapAtTheWidestZoomCostsFewDrawCalls) {
  for (int setting : {0, 1, 2}) {
    Random::InitState(17);
    World world;
    Map* map = world.CreateObject("Map")->AddComponent<Map>();
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    auto sets = content::LoadMapSets();
    ASSERT_TRUE(sets);
    map->mapConfigsManager = *sets;
    auto* camera = world.CreateObject("DynamicCamera")->AddComponent<DynamicCamera>();
    camera->Build();
    AddBattlefield(world, *map, camera);
    map->Init(2, 4, setting);
    camera->SetZoom(1);
    camera->SetPosition(map->MapToWorldPoint(map->data().size / 2, map->data().size / 2, false));
    NullRenderer null;
    RenderBackend::SetCurrent(&null);
    RenderSystem render;
    world.AddSystem(&render);
    world.RunFrames(2);
    // Tiles in their chunks, the water and the fog; the minimap camera draws nothing yet.
    EXPECT_LE(null.drawCalls(), 40) << "setting " << setting;
    EXPECT_GT(null.drawCalls(), 3) << "setting " << setting;
    world.RemoveSystem(&render);
    RenderBackend::SetCurrent(nullptr);
  }
}

}  // namespace
