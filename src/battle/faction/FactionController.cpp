/*
 * Gives commanders their shared start-of-battle steps and two searches for good ground around a
 * control point. Init has to come first, because the helpers reach the map through the scenario
 * and the constructor through the faction, and do nothing or return false while these are missing.
 * Both searches score the building blocks of the point's zone and write the location only when a
 * block qualifies.
 */
#include "battle/faction/FactionController.h"

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/scenario/Scenario.h"
#include "battle/technology/TechnologyTree.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MineralPoint.h"

using engine::Vector3;

Map* FactionController::map() const { return scenario ? scenario->map : nullptr; }

void FactionController::Init(Scenario* s, Faction* f, const std::vector<std::string>&) {
  scenario = s;
  faction_ = f;
}


void FactionController::InitTechnologies(const std::vector<std::string>& technologies) {
  if (!faction_ || !faction_->technologyTree) return;
  for (const Technology* t : faction_->technologyTree->GetAvailableTechnologies(technologies))
    faction_->availableTechnologies.push_back(t);
}

void FactionController::AddEnemy(Faction* enemy) {
  if (faction_) faction_->AddEnemy(enemy);
}

void FactionController::ScenarioComplete(bool) {}

void FactionController::SpawnDefaultRefinery() {
  if (!faction_ || !faction_->constructor || !faction_->mainControlPoint()) return;
  Vector3 location;
  if (GetOptimalRefineryLocation(*faction_->mainControlPoint(), location))
    faction_->constructor->ConstructBuilding(Building::Type::Refinery, location, false);
}

void FactionController::SpawnDefaultMech(Vector3 location, int platform, int weapon) {
  if (faction_ && faction_->constructor) faction_->constructor->ConstructMech(platform, weapon, location);
}

bool FactionController::GetOptimalRefineryLocation(const ControlPoint& point, Vector3& location) const {
  Map* m = map();
  if (!m) return false;
  const auto* blocks = m->GetBuildingBlocks(point.zone());
  if (!blocks || point.mineralsPoints().empty()) return false;
  float best = engine::Mathf::Infinity;
  for (const MineralPoint* field : point.mineralsPoints()) {
    for (const BuildingBlock* b : *blocks) {
      if (!m->CheckBuildingLocation(b->location, point.zone(), Map::BUILDING_RANGE)) continue;
      Vector3 w = m->MapToWorldPoint(b->location, true);
      // Length of the walk from field to cell to centre. With the field 10 away, a cell between
      // them at 4 and 6 scores 10, while one off the line at 7 and 7 scores 14.
      float s = Vector3::Distance(w, field->position()) + Vector3::Distance(w, point.position());
      if (s < best) {
        location = w;
        best = s;
      } else if (s == best &&
                 Vector3::SqrDistance(w, field->position()) < Vector3::SqrDistance(location, field->position())) {
        // Cells straight between field and centre tie on the sum, so the one nearer its field
        // wins: 4 + 6 beats 6 + 4.
        location = w;
      }
    }
  }
  // Still infinite when no cell passed the check, and location is then untouched.
  return best < engine::Mathf::Infinity;
}

bool FactionController::GetOptimalRallyPoint(const ControlPoint& point, Vector3& location) const {
  Map* m = map();
  if (!m || point.mineralsPoints().empty()) return false;
  Vector3 direction;
  float total = 0;
  for (const MineralPoint* field : point.mineralsPoints()) {
    Vector3 away = point.position() - field->position();
    direction += away;
    total += away.magnitude();
  }
  float count = static_cast<float>(point.mineralsPoints().size());
  // Half the mean distance, along the summed directions away from the fields. Fields 8 and 12 away
  // total 20, and 20 / (2 * 2) puts the target 5 from the centre.
  Vector3 target = point.position() + direction.normalized() * (total / (2.0f * count));
  const auto* blocks = m->GetBuildingBlocks(point.zone());
  if (!blocks) return false;
  bool found = false;
  float bestDistance = 0;
  for (const BuildingBlock* b : *blocks) {
    if (!b->buildable || !b->available()) continue;
    Vector3 w = m->MapToWorldPoint(b->location, true);
    float d = Vector3::SqrDistance(w, target);
    // The found flag admits the first block, as bestDistance starts at 0. Squared distances are
    // enough for comparing.
    if (!found || d < bestDistance) {
      found = true;
      bestDistance = d;
      location = w;
    }
  }
  return found;
}
