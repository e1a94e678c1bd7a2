// The authoring scene of a map's preview: the battlefield's drawing (tiles,
// water, the environment's modules) over a map that the exporter asks for a
// preview, and a camera that sees the whole map. No battle: creatures are
// placed but never wake.
#pragma once

#include "engine/core/world.h"
#include "map/MapConfig.h"

class Map;
class MapExporter;
namespace engine {
class Camera;
}

struct MapPreviewScene {
  Map* map = nullptr;
  MapExporter* exporter = nullptr;
  /// Looks down at the map's centre from pitch degrees, wide enough for a map of mapSize cells.
  engine::Camera* camera = nullptr;
};

/// Builds the scene in world; the preview is made before the first frame's updates.
MapPreviewScene BuildMapPreviewScene(engine::World& world, const MapConfig& config, int setting, float aspect = 1,
                                     float pitch = 55);
