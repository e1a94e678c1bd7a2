// The battlefield drawn: tiles, water, the minimap, the drawn fog of war and the
// environment's modules (creatures, geysers, storms, the water's flow), added to
// a battle scene before its map is set up. Nothing here changes the battle: the
// tiles and modules draw from the visual generator, carry no colliders, and
// navigation and ray casts read the map's record.
#pragma once

#include "engine/core/world.h"

class Map;
class FogOfWarCamera;
class MapRenderer;
class MapWater;
class MiniMapController;
class FogOfWarView;
class MapEnvironment;

struct Battlefield {
  MapRenderer* renderer = nullptr;
  MapWater* water = nullptr;
  MiniMapController* miniMap = nullptr;
  FogOfWarView* fogView = nullptr;
  /// Null when the environment's file is refused.
  MapEnvironment* environment = nullptr;
};

/// Adds the battlefield's drawing to the scene and hooks it into the map's
/// set-up; the fog's view follows camera (none: it stays where it is made). A
/// tile set that cannot be read is logged and leaves the map without tiles.
Battlefield AddBattlefield(engine::World& world, Map& map, FogOfWarCamera* camera);
