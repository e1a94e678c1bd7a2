#include "campaign/Planet.h"

#include "campaign/PlanetView.h"
#include "foundation/SceneResources.h"

Planet* Planet::Instantiate(const engine::Template& planetTemplate, engine::Vector3 position,
                            engine::Quaternion rotation, engine::Transform* parent) {
  engine::GameObject* o = SceneResources::Pop(planetTemplate, position, rotation);
  if (parent) o->transform().SetParent(parent);
  o->SetActive(true);
  return o->GetComponent<Planet>();
}

const engine::Template& Planet::DefaultTemplate() {
  static const engine::Template planet{"Planet", [](engine::GameObject& root) {
                                         root.AddComponent<PlanetView>();
                                         root.AddComponent<PlanetMarker>();
                                         root.AddComponent<Planet>();
                                       }};
  return planet;
}

void Planet::Awake() {
  if (!view) view = GetComponent<PlanetView>();
  if (!marker) marker = GetComponent<PlanetMarker>();
}

void Planet::Init(Data* record) {
  data_ = record;
  if (view) view->Init(record->type, record->size);
  if (marker) marker->Init(record->faction, record->size);
  RegisterElement();
}

void Planet::Remove() {
  UnregisterElement();
  data_ = nullptr;
  transform().SetParent(nullptr);
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}
