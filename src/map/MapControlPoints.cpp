// The set-up step that stands a control point on every area's centre and keeps
// the ground around its mineral fields free of buildings.
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

void Map::SpawnControlPoints() {
  if (!controlPointTemplate) return;
  auto spawn = [this](const Area& area) {
    engine::Vector3 position = MapToWorldPoint(area.center, true);
    auto* point = MapElement::Instantiate<ControlPoint>(*controlPointTemplate, position, &goTransform());
    if (!point) return;
    point->Init(this, area.zone, area.minerals);
    controlPoints.push_back(point);
    controlPointsMap[area.zone] = point;
    buildingGrid_->SetBuildable(area.center.x, area.center.y, false, 0);
    // Drones must reach every crystal, and stand beside it, past any building.
    for (const MineralPoint* field : point->mineralsPoints())
      for (const MineralPoint::Crystal& crystal : field->crystals) {
        Point under = WorldToMapPoint(crystal.position());
        buildingGrid_->SetBuildable(under.x, under.y, false, BUILDING_RANGE);
        Point stand = WorldToMapPoint(crystal.GetMiningPosition());
        buildingGrid_->SetBuildable(stand.x, stand.y, false, BUILDING_RANGE);
      }
  };
  for (const Area& area : data_->mainAreas) spawn(area);
  for (const Area& area : data_->expandAreas) spawn(area);
}
