// The set-up step that stands a control point on every area's centre and keeps
// the ground around its mineral fields free of buildings.
#include "engine/core/random.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

// Stands a control point for each main area, then each expansion, so controlPoints lists main
// areas' points first. Each point is also filed by its area's zone, the key GetControlPoint is
// asked with below. Without a template nothing is placed.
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
        // Two cells are closed per crystal: the one under it and the one a drone mines from, each
        // with BUILDING_RANGE around it.
        Point under = WorldToMapPoint(crystal.position());
        buildingGrid_->SetBuildable(under.x, under.y, false, BUILDING_RANGE);
        Point stand = WorldToMapPoint(crystal.GetMiningPosition());
        buildingGrid_->SetBuildable(stand.x, stand.y, false, BUILDING_RANGE);
      }
  };
  for (const Area& area : data_->mainAreas) spawn(area);
  for (const Area& area : data_->expandAreas) spawn(area);
}

ControlPoint* Map::GetFreeMainControlPoint() const {
  // Collects the main points that have no faction yet and draws one of them evenly. When none is
  // free the result is null and no random number is drawn.
  std::vector<ControlPoint*> free;
  for (const Area& area : data_->mainAreas)
    if (ControlPoint* point = GetControlPoint(area.zone); point && !point->faction()) free.push_back(point);
  if (free.empty()) return nullptr;
  return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

float Map::GetBuildingRadius(int zone) const {
  ControlPoint* point = GetControlPoint(zone);
  const std::vector<BuildingBlock*>* blocks = GetBuildingBlocks(zone);
  // An unknown zone or one without blocks gives 0, which also keeps the division below from
  // dividing by zero.
  if (!point || !blocks || blocks->empty()) return 0.0f;
  float sum = 0.0f;
  // The result is the mean distance from the point to its blocks: blocks 4 and 8 away give 6.
  for (const BuildingBlock* b : *blocks) sum += engine::Vector3::Distance(point->position(), MapToWorldPoint(b->location, true));
  return sum / static_cast<float>(blocks->size());
}
