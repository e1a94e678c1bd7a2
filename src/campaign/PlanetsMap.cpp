/*
 * Turns the campaign's planet records into planet objects and answers questions about their owners
 * and links. Generate or Load clears the old objects and points data_ at the caller's list; Init
 * then spawns the planets and has the scheme join them. The list is not owned, so it has to
 * outlive its use here. The queries by faction walk the spawned objects and find nothing before
 * Init, while FindPlanetDataById reads the records themselves.
 */
#include "campaign/PlanetsMap.h"

#include <algorithm>


bool PlanetsMap::Generate(std::vector<Planet::Data>& into, int playerFaction, int resources, int research,
                          const std::vector<int>& factions, std::string* error) {
  // The old objects go back to the pool before the records they were made from are replaced.
  Clear();
  data_ = &into;
  into = generator.GeneratePlayable(playerFaction, resources, research, factions, MAX_TRIES, error);
  return !into.empty();
}

void PlanetsMap::Load(std::vector<Planet::Data>& records) {
  Clear();
  data_ = &records;
}

void PlanetsMap::Clear() {
  // Connectors point at planet objects, so they are returned first.
  if (scheme) scheme->Clear();
  for (Planet* p : planets) p->Remove();
  planets.clear();
}

void PlanetsMap::OnDestroy() {
  // The pooled objects may already be going with the scene; only the lists are dropped.
  planets.clear();
}

void PlanetsMap::Init(DominationController* controller) {
  (void)controller;
  // The scheme's Init walks planets, so the objects have to exist before it runs.
  SpawnPlanets();
  if (!scheme) {
    engine::GameObject* o = engine::World::current().CreateObject("PlanetsMapScheme");
    o->transform().SetParent(&transform());
    scheme = o->AddComponent<PlanetsMapScheme>();
  }
  scheme->Init(*this);
}

void PlanetsMap::SpawnPlanets() {
  rect_ = {};
  if (!data_) return;
  const engine::Template& t = planetTemplate ? *planetTemplate : Planet::DefaultTemplate();
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < data_->size(); ++i) {
    Planet::Data& record = (*data_)[i];
    Planet* planet = Planet::Instantiate(t, transform().TransformPoint(record.location),
                                         engine::Quaternion::identity(), &transform());
    planet->Init(&record);
    planets.push_back(planet);
    const engine::Vector3 l = record.location;
    // The first location seeds the bounds; starting from 0 would pull the origin into the box.
    if (i == 0) {
      minX = maxX = l.x;
      minY = maxY = l.y;
    }
    minX = std::min(minX, l.x), maxX = std::max(maxX, l.x);
    minY = std::min(minY, l.y), maxY = std::max(maxY, l.y);
  }
  // Locations (-10, 5) and (20, -15) give x -10, y 5, width 30 and height 20.
  rect_ = engine::Rect(minX, maxY, maxX - minX, maxY - minY);
}

std::vector<Planet*> PlanetsMap::GetPlanets(int faction) const {
  std::vector<Planet*> list;
  for (Planet* p : planets)
    if (p->faction() == faction) list.push_back(p);
  return list;
}

std::vector<Planet*> PlanetsMap::GetAvailablePlanets(int faction) const {
  std::vector<Planet*> list;
  for (Planet* p : planets)
    if (p->faction() != faction && CheckConnections(p, faction)) list.push_back(p);
  return list;
}

// Ids without a spawned planet are passed over, and one linked planet of the faction is enough.
bool PlanetsMap::CheckConnections(const Planet* planet, int faction) const {
  if (!planet || !planet->data()) return false;
  for (int id : planet->data()->connections) {
    const Planet* linked = GetPlanet(id);
    if (linked && linked->faction() == faction) return true;
  }
  return false;
}

Planet* PlanetsMap::GetHomePlanet(int faction) const {
  for (Planet* p : planets)
    if (p->data() && p->data()->home && p->faction() == faction) return p;
  return nullptr;
}

void PlanetsMap::HighlightConnections(int faction, const std::vector<Planet*>& list) {
  if (!scheme) return;
  for (Planet* planet : list) {
    if (!planet->data()) continue;
    for (int id : planet->data()->connections) {
      Planet* linked = GetPlanet(id);
      if (linked && linked->faction() == faction) scheme->HighlightConnector(faction, linked, planet);
    }
  }
}

Planet* PlanetsMap::GetPlanet(int id) const {
  for (Planet* p : planets)
    if (p->id() == id) return p;
  return nullptr;
}

// The pointer leads into the campaign's list and goes stale once that list is regenerated or
// grows.
Planet::Data* PlanetsMap::FindPlanetDataById(int id) const {
  if (!data_) return nullptr;
  for (Planet::Data& p : *data_)
    if (p.id == id) return &p;
  return nullptr;
}
