/*
 * Turns models into explosion templates and keeps one per model name. A template's build function
 * runs when an explosion object is made: it picks the look for the kind, breaks the model into
 * debris groups and hands the effect component its colour schemes. Each new template is also
 * entered in one of two shared lists, which the warm-up reads to set up its pools. Templates made
 * after the warm-up are therefore not in those pools.
 */
#include "content/models/explosion_looks.h"

#include <map>
#include <memory>
#include <string>

#include "content/effects/effects_content.h"
#include "content/effects/shot_looks.h"
#include "content/models/faction_colors.h"
#include "content/models/model_kit.h"
#include "foundation/SceneResources.h"
#include "presentation/Explosions.h"

namespace content::models {
namespace {

using Role = FactionColors::Role;
using effects::ExplosionLook;

std::vector<const engine::Template*>& Destructions() {
  // Allocated once and never freed, so the list stays usable while other statics are destroyed at
  // exit. It holds plain pointers and does not own the templates.
  static auto* list = new std::vector<const engine::Template*>();
  return *list;
}
std::vector<const engine::Template*>& Debris() {
  static auto* list = new std::vector<const engine::Template*>();
  return *list;
}

/// The model's pieces (limited as BuildDebris limits them) as a debris group under parent.
ExplosionParticleSystem* Pieces(const Model& model, engine::Transform& parent, const effects::DebrisLook& look,
                                const std::string& under = {}, const std::string& groupName = {},
                                const std::string& without = {}) {
  BuildOptions options;
  // The pieces start in the neutral colour; the effect gets the factions' materials separately, in
  // its colour schemes.
  options.material = FactionColors::Default().Material(Role::Main, -1);
  engine::GameObject* group = BuildDebris(model, parent, options, under, groupName, without);
  // Null means there were no pieces to group, and the callers have to expect it.
  if (!group) return nullptr;
  auto* debris = group->AddComponent<ExplosionParticleSystem>();
  debris->emitAtStart = true;
  look.Apply(*debris);
  // Comes after the pieces are built, so there are renderers to find.
  debris->GetRenderers();
  return debris;
}

const ExplosionLook& LookOf(Destruction kind) {
  const effects::ExplosionLooks& looks = effects::Explosions();
  switch (kind) {
    case Destruction::Lab: return looks.lab;
    case Destruction::Turret: return looks.turret;
    case Destruction::Drone: return looks.drone;
    // Buildings, and any kind without a case of its own, use the building look.
    default: return looks.building;
  }
}

/// A kind whose list of debris systems holds the whole model in one.
template <class Kind>
void WholeModel(engine::GameObject& g, const Model& model, const ExplosionLook& look, const ColorSchemes& schemes) {
  auto* e = g.AddComponent<Kind>();
  look.Apply(*e);
  // A model without pieces adds no entry, so the list holds no null.
  if (auto* s = Pieces(model, g.transform(), look.debris)) e->explosionParticleSystems.push_back(s);
  e->colorSchemes = schemes;
}

void BuildDestruction(engine::GameObject& g, const Model& model, Destruction kind) {
  const ExplosionLook& look = LookOf(kind);
  const auto schemes = FactionColors::Default().Materials(Role::Main);
  switch (kind) {
    case Destruction::Building: {
      auto* e = g.AddComponent<BuildingExplosionEffect>();
      look.Apply(*e);
      // Unlike the list kinds, this single field is null when the model has no pieces.
      e->explosionParticleSystem = Pieces(model, g.transform(), look.debris);
      e->colorSchemes = schemes;
      return;
    }
    case Destruction::Lab: return WholeModel<LabExplosionEffect>(g, model, look, schemes);
    case Destruction::Drone: return WholeModel<DroneExplosionEffect>(g, model, look, schemes);
    case Destruction::Turret: {
      auto* e = g.AddComponent<TurretExplosionEffect>();
      look.Apply(*e);
      e->colorSchemes = schemes;
      // The base is everything but the "Head" part, which becomes a group of its own below, so no
      // piece appears twice.
      if (auto* base = Pieces(model, g.transform(), look.debris, {}, model.name + ".Debris", "Head"))
        e->explosionParticleSystems.push_back(base);
      // The gun breaks apart where it stood, turned to its last aim, and falls to the ground below.
      const int head = model.Find("Head");
      // A turret model without a head is finished with its base debris alone.
      if (head < 0) return;
      engine::GameObject* gun = engine::GameObject::Create("Gun", &g.transform());
      const engine::Vector3 at = model.PartMatrix(head).GetPosition();
      // Only the head's position is taken over; its rotation is left to the effect, through
      // weaponTransform.
      gun->transform().SetLocalPosition(at);
      e->weaponTransform = &gun->transform();
      if (auto* s = Pieces(model, gun->transform(), look.debris, "Head", "GunDebris")) {
        // The gun's debris measures height from the gun, not from the turret's foot. With the
        // ground at 0 and the head 1.5 up, its ground lies at -1.5.
        s->groundHeight = look.debris.groundHeight - at.y;
        e->explosionParticleSystems.push_back(s);
      }
      return;
    }
  }
}

}  // namespace

const engine::Template* DestructionTemplate(const Model& model, Destruction kind) {
  static std::map<std::string, std::unique_ptr<engine::Template>> made;
  // The name alone is the key: the first call fixes the kind, so a model should be asked for with
  // one kind only.
  auto& slot = made[model.name];
  if (!slot) {
    // The build function refers to the model and does not copy it, so the model must live as long
    // as the template.
    slot = std::make_unique<engine::Template>(
        model.name + ".Explosion", [&model, kind](engine::GameObject& g) { BuildDestruction(g, model, kind); });
    Destructions().push_back(slot.get());
  }
  return slot.get();
}

// Works like DestructionTemplate, with its own map and list, so one model can have both templates.
// Here too the model must outlive its template.
const engine::Template* ComponentDebrisTemplate(const Model& model) {
  static std::map<std::string, std::unique_ptr<engine::Template>> made;
  auto& slot = made[model.name];
  if (!slot) {
    slot = std::make_unique<engine::Template>(model.name + ".Debris", [&model](engine::GameObject& g) {
      const ExplosionLook& look = effects::Explosions().component;
      auto* e = g.AddComponent<MechComponentExplosionEffect>();
      // Only the delay is taken from the look itself; its debris figures are applied to the
      // pieces.
      e->delay = look.delay;
      e->explosionParticleSystem = Pieces(model, g.transform(), look.debris);
      e->colorSchemes = FactionColors::Default().Materials(Role::Main);
    });
    Debris().push_back(slot.get());
  }
  return slot.get();
}

const engine::Template& MechDestructionTemplate() {
  static const engine::Template* t = [] {
    auto* made = new engine::Template{"Mech.Explosion", [](engine::GameObject& g) {
                                        // The mech's effect needs no model, so one template serves
                                        // every mech.
                                        effects::Explosions().mech.Apply(*g.AddComponent<MechExplosionEffect>());
                                      }};
    Destructions().push_back(made);
    return made;
  }();
  return *t;
}

const std::vector<const engine::Template*>& DestructionTemplates() { return Destructions(); }
const std::vector<const engine::Template*>& ComponentDebrisTemplates() { return Debris(); }

void WarmUpEffects(engine::World& world) {
  const effects::ExplosionLooks::Pool& pool = effects::Explosions().pool;
  engine::GameObject* root = world.CreateObject("EffectsWarmUp");
  auto add = [&](const char* name, std::vector<const engine::Template*> elements, int count) {
    // A count of zero or less turns a pool off, and an empty list creates no object.
    if (count <= 0 || elements.empty()) return;
    auto* b = world.CreateObject(name, &root->transform())->AddComponent<BufferingElements>();
    b->elements = std::move(elements);
    b->count = count;
  };
  add("Rockets", {&effects::RocketTemplate()}, pool.rockets);
  // Each flash gets a pool of its own, because its count is looked up by its name.
  for (const engine::Template* flash : effects::FlashTemplates())
    add(flash->name.c_str(), {flash}, effects::FlashPool(flash->name));
  std::vector<const engine::Template*> others;
  for (const engine::Template* t : Destructions())
    if (t != &MechDestructionTemplate()) others.push_back(t);
  // Mechs are pooled apart from the other destructions because they have their own count.
  add("Mechs", {&MechDestructionTemplate()}, pool.mechs);
  add("Destructions", others, pool.destructions);
  // The list is copied as it stands now.
  add("Debris", Debris(), pool.debris);
}

}  // namespace content::models
