/*
 * Builds the visible side of a battle map and connects it to the map's pointers. AddBattlefield is
 * the entry: it makes the tile spawner and renderer, then the water, minimap and fog view through
 * one helper each, stores them in the map, and adds the environment, which needs the finished
 * water. Drawn gives the helpers' objects their mesh and material. A sun is added last, and only
 * if the scene has no light for its ordinary layer.
 */
#include "game/Battlefield.h"

#include <algorithm>
#include <optional>

#include "content/content_paths.h"
#include "content/environment/EnvironmentContent.h"
#include "content/tiles/TileModels.h"
#include "content/tiles/TileSets.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "map/FogOfWarController.h"
#include "map/FogOfWarView.h"
#include "map/Map.h"
#include "map/MapRenderer.h"
#include "map/MapWater.h"
#include "map/MiniMapController.h"
#include "map/Tiles.h"
#include "presentation/ModelIcons.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Loaded at the first call and kept for the life of the program, failure included: a refused set
// is logged once and later calls return the same empty optional.
const std::optional<content::TileSchemeSet>& TileSet() {
  static const std::optional<content::TileSchemeSet> set = [] {
    std::string error;
    auto loaded = content::LoadTileSchemes(content::Directory(), &error);
    if (!loaded) engine::Log::Error(error);
    return loaded;
  }();
  return set;
}

// Gives an object a mesh filter and a renderer. T must be MeshRenderer or a base of it, since that
// is what is returned. Mesh and material may be null when something else supplies them afterwards,
// as the water does with its material.
template <class T>
T* Drawn(GameObject* o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return r;
}

MapWater* AddWater(engine::World& world) {
  GameObject* o = world.CreateObject("Water");
  // Twice the map's side, so the sea runs on past the map's edge.
  auto mesh = engine::Meshes::Plane();
  // The vertices are edited in a copy and set back: x and z are doubled, while y is replaced by
  // the water level rather than scaled.
  std::vector<Vector3> v = mesh->vertices();
  for (Vector3& p : v) p = {p.x * 2, content::tiles::WATER_LEVEL, p.z * 2};
  mesh->SetVertices(std::move(v));
  // The bounds still describe the plane at its old size until they are recomputed.
  mesh->RecalculateBounds();
  auto material = std::make_shared<engine::Material>(engine::ShaderKind::Water);
  material->name = "Water";
  material->SetMainTexture(MapWater::MakeRippleTexture(128));
  Drawn<engine::MeshRenderer>(o, mesh, nullptr)->SetMaterial(material);  // the water's own
  auto* water = o->AddComponent<MapWater>();
  water->material = material;
  // One colour per tile setting, in order, so a setting's number is its index here; the water
  // starts with that of setting 0.
  for (int s = 0; s < content::tiles::SETTINGS; ++s) water->colorSchemes.push_back(content::tiles::WaterColor(s));
  water->material->color = content::tiles::WaterColor(0);
  return water;
}

MiniMapController* AddMiniMap(engine::World& world) {
  GameObject* root = world.CreateObject("MiniMap");
  auto* controller = root->AddComponent<MiniMapController>();
  const int layer = MiniMapController::MINIMAP_LAYER;

  GameObject* cam = GameObject::Create("MiniMapCamera", &root->transform());
  cam->transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));  // straight down, north up
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The camera sees this one layer and nothing else, so both minimap objects below must be put on
  // it to appear.
  camera->cullingMask = 1u << layer;
  camera->backgroundColor = {0.07f, 0.13f, 0.2f, 1};
  camera->depth = -10;
  controller->rendererCamera = camera;

  GameObject* model = GameObject::Create("Model", &root->transform());
  model->SetLayer(layer);
  auto unlit = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  unlit->name = "MiniMapModel";
  // No mesh yet: the controller is handed the renderer, filter and transform, so that it can
  // supply the map's model later.
  controller->modelView.renderer = Drawn<engine::MeshRenderer>(model, nullptr, unlit);
  controller->modelView.meshFilter = model->GetComponent<engine::MeshFilter>();
  controller->modelView.transform = &model->transform();

  GameObject* back = GameObject::Create("Background", &root->transform());
  back->SetLayer(layer);
  auto masked = std::make_shared<engine::Material>(engine::ShaderKind::MinimapMask);
  masked->name = "MiniMapBackground";
  controller->backgroundView.renderer = Drawn<engine::MeshRenderer>(back, engine::Meshes::Plane(), masked);
  controller->backgroundView.meshFilter = back->GetComponent<engine::MeshFilter>();
  controller->backgroundView.transform = &back->transform();
  // Hidden from the start, although its mesh and material are complete; it must be enabled through
  // the view before it shows.
  controller->backgroundView.enable(false);
  return controller;
}

FogOfWarView* AddFogView(engine::World& world, FogOfWarCamera* camera) {
  GameObject* o = world.CreateObject("FogOfWarView");
  auto material = std::make_shared<engine::Material>(engine::ShaderKind::FogOfWar);
  material->name = "FogOfWar";
  material->depthTest = false;         // lying at height 0, it still covers plateaus and units
  material->renderQueueOffset = 1000;  // over everything else that blends
  // Created without a mesh; the view receives the filter below to put one in.
  auto* renderer = Drawn<engine::MeshRenderer>(o, nullptr, material);
  renderer->frustumCulled = false;  // it follows the camera
  auto* view = o->AddComponent<FogOfWarView>();
  view->meshFilter = o->GetComponent<engine::MeshFilter>();
  view->dynamicCamera = camera;
  return view;
}

}  // namespace

Battlefield AddBattlefield(engine::World& world, Map& map, FogOfWarCamera* camera) {
  Battlefield b;
  GameObject* tiles = world.CreateObject("Tiles");
  auto* spawner = tiles->AddComponent<TileSpawner>();
  // With no tile set the spawner keeps its default schemes, and the rest of the battlefield is
  // still built.
  if (TileSet()) spawner->tileSchemes = *TileSet();
  b.renderer = tiles->AddComponent<MapRenderer>();
  b.renderer->tileSpawner = spawner;
  b.water = AddWater(world);
  b.miniMap = AddMiniMap(world);
  b.fogView = AddFogView(world, camera);

  map.mapRenderer = b.renderer;
  map.water = b.water;
  map.miniMapController = b.miniMap;
  // Must follow AddWater and the pointers set above, as it receives both the map and the water;
  // its result may be null.
  b.environment = content::environment::AddMapEnvironment(world, map, b.water);
  // A map without a fog controller still gets the view object, but nothing is connected to drive
  // it.
  if (map.fogController) map.fogController->view = b.fogView;
  // A light of the scene's own layer; the icon stages bring their own for theirs.
  const auto lights = world.FindObjectsOfType<engine::Light>();
  // Bit 0 is layer 0. A light whose mask holds only the icon stage's layer does not count, and
  // with no lights at all the test is true, so the sun is made.
  if (std::none_of(lights.begin(), lights.end(), [](const engine::Light* l) { return l->cullingMask & 1u; })) {
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1, 0.97f, 0.92f, 1};
    light->intensity = 0.8f;
    // Clears one bit and keeps the others, so the sun does not add its light to the icon stages'
    // own.
    light->cullingMask &= ~(1u << ICON_STAGE_LAYER);
    // Set only together with the sun: a scene that brings its own light keeps its ambient light
    // too.
    engine::RenderSettings::SetAmbientLight({0.36f, 0.38f, 0.44f, 1});
  }
  return b;
}
