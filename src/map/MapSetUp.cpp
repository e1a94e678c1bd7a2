// The map's set-up: from a record, a configuration or a size and participant count.
// It runs synchronously, in a fixed order, so everything a later step stands on
// exists before it, and the caller is called back at the very end.
#include "engine/core/log.h"
#include "map/BuildingGrid.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapGenerator.h"

// The set-up runs synchronously, in a fixed order: everything later steps stand
// on exists before them, and the caller is called back at the very end.
void Map::Init(MapData record, int settingIndex, Callback callback) {
  setting = settingIndex;
  SetUpFromRecord(std::move(record));
  if (callback) callback();
}

void Map::SetUpFromRecord(MapData record) {
  SetData(std::move(record));
  buildingGrid_ = std::make_unique<BuildingGrid>(*data_, BUILDING_RANGE);
  if (mapRenderer) {
    auto miniMapMesh = mapRenderer->RenderWithMiniMap(*this);
    if (miniMapController) miniMapController->Init(*this, std::move(miniMapMesh));
  }
  SpawnControlPoints();
  if (water) water->Init(data_->size, setting);
  if (environment) environment->Init(*this);
  BakeNavigation();
  if (fogController) fogController->Init(data_->size, &goTransform());
}

void Map::Init(int size, int participants, int settingIndex, Callback callback) {
  const MapConfig* config = mapConfigsManager.GetMapConfig(size, participants);
  if (!config) {
    engine::Log::Error("The map has no configuration to generate from.");
    return;
  }
  Init(*config, settingIndex, std::move(callback));
}

void Map::Init(const MapConfig& config, int settingIndex, Callback callback) {
  setting = settingIndex;
  Generator().Generate(config, [&](MapData record) {
    SetUpFromRecord(std::move(record));
    if (callback) callback();
  });
}

void Map::Preview(const MapConfig& config, int settingIndex, Callback callback) {
  setting = settingIndex;
  Generator().Generate(config, [&](MapData record) {
    SetData(std::move(record));
    if (mapRenderer) mapRenderer->RenderWithMiniMap(*this);  // no minimap in a preview
    if (water) water->Init(data_->size, setting);
    if (environment) environment->Init(*this);
    if (callback) callback();
  });
}

MapGenerator& Map::Generator() {
  if (!mapGenerator) mapGenerator = GetComponent<MapGenerator>();
  if (!mapGenerator) mapGenerator = gameObject().AddComponent<MapGenerator>();
  return *mapGenerator;
}
