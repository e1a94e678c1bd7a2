#include "campaign/PlanetsMapScheme.h"

#include "campaign/Planet.h"
#include "campaign/PlanetsMap.h"
#include "foundation/SceneResources.h"

PlanetConnector* PlanetConnector::Instantiate(const engine::Template& connectorTemplate, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent) {
  engine::GameObject* o = SceneResources::Pop(connectorTemplate, position, rotation);
  if (parent) o->transform().SetParent(parent);
  o->SetActive(true);
  return o->GetComponent<PlanetConnector>();
}

const engine::Template& PlanetConnector::DefaultTemplate() {
  static const engine::Template connector{"PlanetConnector",
                                          [](engine::GameObject& root) { root.AddComponent<PlanetConnector>(); }};
  return connector;
}

void PlanetConnector::Init(Planet* a, Planet* b) {
  planetA = a;
  planetB = b;
  highlighting = false;
  highlightColor = -1;
}

void PlanetConnector::Remove() {
  planetA = planetB = nullptr;
  highlighting = false;
  transform().SetParent(nullptr);
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}

void PlanetsMapScheme::Init(PlanetsMap& map) {
  Clear();
  for (Planet* planet : map.planets) {
    if (!planet->data()) continue;
    for (int id : planet->data()->connections) {
      Planet* linked = map.GetPlanet(id);
      if (linked && !GetConnector(planet, linked)) InitConnection(planet, linked);
    }
  }
}

void PlanetsMapScheme::Clear() {
  for (PlanetConnector* c : connectors_) c->Remove();
  connectors_.clear();
}

PlanetConnector* PlanetsMapScheme::GetConnector(const Planet* a, const Planet* b) const {
  for (PlanetConnector* c : connectors_)
    if (c->Check(a, b)) return c;
  return nullptr;
}

PlanetConnector* PlanetsMapScheme::InitConnection(Planet* a, Planet* b) {
  const engine::Template& t = connectorTemplate ? *connectorTemplate : PlanetConnector::DefaultTemplate();
  PlanetConnector* c = PlanetConnector::Instantiate(t, (a->position() + b->position()) * 0.5f,
                                                    engine::Quaternion::identity(), &transform());
  c->Init(a, b);
  connectors_.push_back(c);
  return c;
}

void PlanetsMapScheme::HighlightConnector(int faction, const Planet* a, const Planet* b) {
  for (PlanetConnector* c : connectors_)
    if (c->Check(a, b)) c->SetHighlight(faction);
}
