/*
 * Draws the links between planet objects with pooled connectors. The scheme's Init goes through
 * the planets' link lists and makes one connector per pair; a connector places its line and colour
 * once and then changes colour in Update only while highlighted. Connectors hold plain pointers to
 * their planets, so Clear has to run before those planets are returned.
 */
#include "campaign/PlanetsMapScheme.h"

#include "campaign/Planet.h"
#include "campaign/PlanetsMap.h"
#include "foundation/SceneResources.h"
#include "ui/UIWorldMarkers.h"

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

engine::Color PlanetConnector::ColorOf(int faction) const {
  // Unowned planets and factions without a listed colour end here.
  if (faction < 0 || faction >= static_cast<int>(colors.size())) return defaultColor;
  return colors[static_cast<size_t>(faction)];
}

void PlanetConnector::SetColor(engine::Color value) {
  color_ = value;
  if (line) line->SetColor(value);
}

void PlanetConnector::Init(Planet* a, Planet* b) {
  planetA = a;
  planetB = b;
  highlighting = false;
  // A pooled connector may carry the time of an earlier pulse, so it starts from 0 again.
  timer_ = 0;
  const engine::Vector3 pa = a->position(), pb = b->position();
  const engine::Vector3 d = (pb - pa).normalized();
  // Planets at x 0 and 10 with offset 2 give a line from 2 to 8.
  if (line) line->SetPoints(pa + d * offset, pb - d * offset, true);
  // Two planets with negative factions are equal too, but they have no common owner, hence the f
  // >= 0 test.
  const int f = a->faction();
  SetColor(f >= 0 && f == b->faction() ? ColorOf(f) : defaultColor);
}

// The timer is left alone, so a repeated call does not make the pulse jump.
void PlanetConnector::SetHighlight(int colorIndex) {
  highlighting = true;
  highlightColor_ = ColorOf(colorIndex);
  highlightColor_.a = 1;
}

void PlanetConnector::Update() {
  if (!highlighting) return;
  timer_ += engine::Time::deltaTime();
  // The time runs up for one second and back down in the next: 1.25 reads as 0.75.
  const float t = highlightAnimation.Evaluate(engine::Mathf::PingPong(timer_, 1));
  SetColor(engine::Color::Lerp(defaultColor, highlightColor_, t));
}

void PlanetConnector::Remove() {
  planetA = planetB = nullptr;
  highlighting = false;
  // Detached first, so the pooled object no longer hangs under the scheme.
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
      // A link stands in both planets' lists, so the second planet finds the connector the first
      // one made.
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
  // Init uses the connector unchecked, so a custom template has to carry a PlanetConnector.
  c->Init(a, b);
  connectors_.push_back(c);
  return c;
}

void PlanetsMapScheme::HighlightConnector(int faction, const Planet* a, const Planet* b) {
  for (PlanetConnector* c : connectors_)
    if (c->Check(a, b)) c->SetHighlight(faction);
}
