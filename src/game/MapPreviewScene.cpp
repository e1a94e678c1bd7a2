/*
 * Assembles a world that draws one map: the map and its battlefield, an exporter given the config
 * and setting, and an orthographic camera fitted to the map's square.
 */
#include "game/MapPreviewScene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "game/Battlefield.h"
#include "map/Map.h"
#include "map/MapExporter.h"
#include "map/MiniMapController.h"

MapPreviewScene BuildMapPreviewScene(engine::World& world, const MapConfig& config, int setting, float aspect,
                                     float pitch) {
  MapPreviewScene scene;
  scene.map = world.CreateObject("Map")->AddComponent<Map>();
  AddBattlefield(world, *scene.map, nullptr);
  scene.exporter = world.CreateObject("MapExporter")->AddComponent<MapExporter>();
  scene.exporter->map = scene.map;
  scene.exporter->config = config;
  scene.exporter->setting = setting;

  const float side = static_cast<float>(config.mapSize);
  engine::GameObject* o = world.CreateObject("PreviewCamera");
  const engine::Quaternion look = engine::Quaternion::Euler(pitch, 0, 0);
  const engine::Vector3 centre{side / 2, 0, side / 2};
  // Backing away along the view direction keeps the map's centre in the middle of the picture; a
  // side of 20 puts the camera 40 units off.
  o->transform().SetPositionAndRotation(centre - (look * engine::Vector3::forward()) * (side * 2), look);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The map's square seen from above at the pitch: its depth foreshortened, its width whole.
  const float halfHeight = side / 2 * std::sin(pitch * engine::Mathf::Deg2Rad) + 1.5f;
  // The larger need wins: side 20 at pitch 55 gives a half height of about 9.7, and the width
  // needs 11 at aspect 1 but 5.5 at aspect 2.
  camera->orthographicSize = std::max(halfHeight, (side / 2 + 1) / std::max(aspect, 0.1f));
  camera->farClipPlane = side * 5;
  camera->cullingMask = ~(1u << MiniMapController::MINIMAP_LAYER);
  camera->backgroundColor = {0.07f, 0.13f, 0.2f, 1};
  scene.camera = camera;
  return scene;
}
