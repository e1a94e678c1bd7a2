/*
 * Ties a stored planet record to a pooled scene object. Instantiate takes an object from the pool,
 * Init shows a record on it and makes it pickable, and Remove undoes both before handing it back,
 * so a reused object needs Init again.
 */
#include "campaign/Planet.h"

#include "campaign/PlanetView.h"
#include "engine/core/log.h"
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
                                         // The view and marker are added before Planet, so they
                                         // are there when its Awake looks them up.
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
  // Fallbacks change only these copies; the saved record keeps its stored values.
  int type = record->type, size = record->size, faction = record->faction;
  auto refuse = [record](const char* field, int value, const char* instead) {
    engine::Log::Warning("Planet " + std::to_string(record->id) + " \"" + record->name + "\": stored " + field + " " +
                         std::to_string(value) + " has no look; " + instead + ".");
  };
  // Views without looks (headless scenes) draw nothing and so check nothing.
  if (view && !view->types.empty()) {
    if (type < 0 || type >= static_cast<int>(view->types.size())) {
      refuse("type", type, "drawn as the first type");
      type = 0;
    }
    // Sizes are listed per type, so this runs after the type has been corrected.
    if (!view->HasLook(type, size)) {
      refuse("size", size, "drawn at the first size");
      size = 0;
    }
  }
  // An owner of -1 means free and is valid, so it raises no warning.
  if (marker && !marker->colors.empty() && faction != -1 &&
      (faction < 0 || faction >= static_cast<int>(marker->colors.size()))) {
    refuse("owner", faction, "drawn as free");
    faction = -1;
  }
  if (view) view->Init(type, size);
  if (marker) marker->Init(faction, size);
  RegisterElement();
}

void Planet::Remove() {
  UnregisterElement();
  // From here id() gives 0 and faction() gives -1.
  data_ = nullptr;
  transform().SetParent(nullptr);
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}
