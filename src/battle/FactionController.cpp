/*
 * Gives a faction's controller its common base: the link to scenario and faction, the list of
 * available technologies, and two searches over a zone's building blocks. Init must come first,
 * because the other methods reach the map and the faction through what it stores and do nothing,
 * or return false, without them. InitTechnologies then fills the faction's list from its
 * technology tree. The two location searches change nothing but their output argument.
 */
#include "battle/FactionController.h"

#include <algorithm>

#include "battle/Faction.h"
#include "battle/MechTechnology.h"
#include "battle/Scenario.h"
#include "battle/TechnologyTree.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MineralPoint.h"

using engine::Vector3;

Map* FactionController::map() const { return scenario ? scenario->map : nullptr; }

// The technology names are not used here; InitTechnologies takes them in a call of its own.
void FactionController::Init(Scenario* s, Faction* f, const std::vector<std::string>&) {
  scenario = s;
  faction_ = f;
}

namespace {
bool Named(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void AddTechnologyToAvailable(Faction& faction, const Technology* technology) {
  auto& available = faction.availableTechnologies;
  // Looks at the live list, so a building that was just added is found and not added twice.
  auto listed = [&available](const Technology* t) {
    return std::find(available.begin(), available.end(), t) != available.end();
  };
  if (!technology) return;
  if (!listed(technology)) available.push_back(technology);
  // A usable platform or weapon brings the buildings it needs.
  if (auto* part = dynamic_cast<const MechTechnology*>(technology))
    for (const BuildingTechnology* required : part->requirements)
      if (required && !listed(required)) available.push_back(required);
}

void AddTechnologiesByNodes(Faction& faction, const std::vector<TechnologyTree::Node>& nodes,
                            const std::vector<std::string>& names) {
  for (const TechnologyTree::Node& node : nodes) {
    if (!node.technology) continue;
    // A technology that costs no points is available without being named. A skipped node also
    // skips its subtechnologies, and those need their own name whatever they cost.
    if (node.technology->points != 0 && !Named(names, node.name())) continue;
    AddTechnologyToAvailable(faction, node.technology);
    for (const UpgradeTechnology* sub : node.subtechnologies)
      if (sub && Named(names, sub->name)) AddTechnologyToAvailable(faction, sub);
  }
}
}  // namespace

void FactionController::InitTechnologies(const std::vector<std::string>& technologies) {
  if (!faction_ || !faction_->technologyTree) return;
  const TechnologyTree& tree = *faction_->technologyTree;
  // The defaults go in first and without a duplicate check, so a second call would list them
  // twice. The nodes added after them are checked against them.
  for (const Technology* t : tree.defaultTechnologies) faction_->availableTechnologies.push_back(t);
  AddTechnologiesByNodes(*faction_, tree.weapons, technologies);
  AddTechnologiesByNodes(*faction_, tree.platforms, technologies);
  AddTechnologiesByNodes(*faction_, tree.supports, technologies);
}

void FactionController::AddEnemy(Faction* enemy) {
  if (faction_) faction_->AddEnemy(enemy);
}

void FactionController::ScenarioComplete(bool) {}

// Picks the free block with the smallest sum of distances to a mineral field and to the control
// point. Blocks on the straight line between the two have about the same sum, so an exact tie goes
// to the one nearer the field. The output is left alone when no block passes.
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
      float s = Vector3::Distance(w, field->position()) + Vector3::Distance(w, point.position());
      if (s < best) {
        location = w;
        best = s;
      } else if (s == best &&
                 Vector3::SqrDistance(w, field->position()) < Vector3::SqrDistance(location, field->position())) {
        location = w;
      }
    }
  }
  return best < engine::Mathf::Infinity;
}

// Aims at a spot on the far side of the control point from the minerals, then takes the nearest
// free block to it.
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
  // The distance is half the average distance to the fields: fields 6 and 10 away give 16 / (2 *
  // 2) = 4 beyond the point.
  Vector3 target = point.position() + direction.normalized() * (total / (2.0f * count));
  const auto* blocks = m->GetBuildingBlocks(point.zone());
  if (!blocks) return false;
  bool found = false;
  float bestDistance = 0;
  for (const BuildingBlock* b : *blocks) {
    if (!b->buildable || !b->available()) continue;
    Vector3 w = m->MapToWorldPoint(b->location, true);
    float d = Vector3::SqrDistance(w, target);
    // The flag lets the first free block in whatever its distance, so bestDistance needs no large
    // start value.
    if (!found || d < bestDistance) {
      found = true;
      bestDistance = d;
      location = w;
    }
  }
  return found;
}
