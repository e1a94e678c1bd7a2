/*
 * Hangs models on game objects and hands their renderers, faction materials and explosion
 * templates to the components that use them. Unit templates are dressed indirectly:
 * DressUnitTemplates prepares the debris templates, then wraps the build functions, so that a body
 * is first built and then dressed. Mineral, control and rally points are dressed directly on an
 * existing root. These paths meet in Fit, which builds the model and returns the renderers found.
 * The shared looks switch is read at dressing time; with it off, models are still fitted but most
 * visual wiring is skipped.
 */
#include "content/models/unit_looks.h"

#include <map>
#include <memory>

#include "battle/units/Building.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/Depot.h"
#include "battle/units/Drone.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Turret.h"
#include "content/effects/effects_content.h"
#include "content/models/explosion_looks.h"
#include "content/models/building_looks.h"
#include "content/models/faction_colors.h"
#include "content/models/models.h"
#include "content/models/unit_views.h"
#include "content/units/unit_templates.h"
#include "engine/render/renderer.h"
#include "map/ControlPoint.h"
#include "map/ControlPointView.h"
#include "map/MineralPoint.h"

namespace content::models {
namespace {

bool gLooks = true;

using Role = FactionColors::Role;

/// What a fit made: the renderers that take the owner's colours and every renderer.
struct Fitted {
  // The list in schemes is handed to BuildModel to fill; all is gathered by Fit itself and stays
  // empty when looks are off.
  std::vector<engine::Renderer*> schemes, all;
};

// Builds the model below the given transform in the faction's material for the role; faction -1
// stands for neutral.
Fitted Fit(const Model& model, engine::Transform& under, int faction, Role role = Role::Main) {
  Fitted f;
  BuildOptions options;
  options.looks = gLooks;
  options.material = FactionColors::Default().Material(role, faction);
  options.renderers = &f.schemes;
  // The templates place these frames from their authored figures; the model hangs on them.
  options.keepPlacement = {"Model", "Head", "Root", "WeaponRoot", "View", "Shadow"};
  BuildModel(model, under, options);
  // The search starts at the transform the model was fitted under, so it also picks up renderers
  // the template had already put there, but none elsewhere on the root.
  if (gLooks)
    for (engine::Renderer* r : under.gameObject().GetComponentsInChildren<engine::Renderer>(true)) f.all.push_back(r);
  return f;
}

/// The text after the last '.' of a template name: the unit's model.
std::string ModelName(const std::string& templateName) {
  // The last dot counts here, while FactionOfTemplate cuts at the first: "A.B.C" gives model "C"
  // and faction "A". A name without a dot is returned whole.
  auto dot = templateName.rfind('.');
  return dot == std::string::npos ? templateName : templateName.substr(dot + 1);
}

// The component gets the Main materials of the factions beside its renderers, so its colours can
// be changed after the build. A root without a MechComponent is left alone.
void DressComponent(engine::GameObject& root, const Fitted& f) {
  auto* c = root.GetComponent<MechComponent>();
  if (!c) return;
  c->componentRenderers = f.all;
  c->schemesRenderers = f.schemes;
  c->colorSchemes = FactionColors::Default().Materials(Role::Main);
}

void DressPlatform(engine::GameObject& root, const Model& model, int faction) {
  // Ground platforms hang their parts under "Model"; the aircraft's own "Model" is its tilting part.
  engine::Transform* under = model.Find("Model") >= 0 ? &root.transform() : root.transform().Find("Model");
  // Reached when neither the model nor the template has a "Model" frame; the parts then hang on
  // the root itself.
  if (!under) under = &root.transform();
  DressComponent(root, Fit(model, *under, faction));
  if (gLooks)
    if (auto* c = root.GetComponent<MechComponent>()) c->explosionEffect = ComponentDebrisTemplate(model);
  // The motion belongs to the looks: a battle without them has nothing to animate.
  if (gLooks) effects::DressMovingAnimation(root, model.name);
}

void DressWeapon(engine::GameObject& root, const Model& model, int faction) {
  // The template places its Root at the platform's mount height; the model fits around it.
  DressComponent(root, Fit(model, root.transform(), faction));
  // Stands before the looks check, so barrels are fitted in a battle without looks too.
  effects::FitBarrels(root);
  if (!gLooks) return;
  effects::DressFireAnimation(root);
  if (auto* c = root.GetComponent<MechComponent>()) c->explosionEffect = ComponentDebrisTemplate(model);
}

// Chooses by the class of the built component. PrepareDestructions has no instance to ask and
// chooses by list index and name, so a new kind must be added in both places, or the template made
// ahead will not be the one used.
Destruction DestructionOf(const Building& b) {
  if (dynamic_cast<const Turret*>(&b)) return Destruction::Turret;
  if (dynamic_cast<const TechLab*>(&b)) return Destruction::Lab;
  return Destruction::Building;
}

void DressBuilding(engine::GameObject& root, const Model& model, int faction) {
  Fitted f = Fit(model, root.transform(), faction);
  if (!gLooks) return;
  DressBuildingView(root, f.schemes, f.all);
  if (auto* b = root.GetComponent<Building>()) b->explosionEffect = DestructionTemplate(model, DestructionOf(*b));
  // The turret's lightning; other buildings have no fire animation.
  if (gLooks) effects::DressFireAnimation(root);
}

void DressCrate(engine::GameObject& root, const Model& model, int faction) {
  Fitted f = Fit(model, root.transform(), faction);
  if (auto* crate = root.GetComponent<BuildingContainer>()) {
    crate->schemesRenderers = f.schemes;
    crate->colorSchemes = FactionColors::Default().Materials(Role::Main);
  }
  if (gLooks) DressCrateLooks(root);
}

// Replaces the template's build with one that runs the old build and then dresses the result. A
// template without a build or without a model of that name stays as it was. The model is held by
// pointer and must outlive the template.
void Wrap(engine::Template& t, void (*dress)(engine::GameObject&, const Model&, int), const std::string& modelName) {
  if (!t.build) return;
  const Model* model = Find(modelName);
  if (!model) return;
  const int faction = FactionOfTemplate(t.name);
  // The old build is copied into the new one, so wrapping a template twice would dress its
  // instances twice. It must run first, because the dress functions look up components and frames
  // it creates.
  t.build = [build = t.build, dress, model, faction](engine::GameObject& g) {
    build(g);
    dress(g, *model, faction);
  };
}

void DressDrone(engine::GameObject& root, const Model& model, int faction) {
  Fitted f = Fit(model, root.transform(), faction);
  if (!gLooks) return;
  DressDroneView(root, f.schemes, f.all);
  if (auto* d = root.GetComponent<Drone>()) d->explosionEffect = DestructionTemplate(model, Destruction::Drone);
}

/// Shows a crystal's depletion stage by swapping the mesh of its renderer.
class CrystalMeshSlot : public engine::Component, public MineralPoint::MeshSlot {
 public:
  engine::MeshFilter* filter = nullptr;
  // Indexed by depletion stage, in the order of the crystal's mesh names.
  std::vector<std::shared_ptr<engine::Mesh>> stages;
  void SetMesh(int index) override {
    // An index outside the list keeps the mesh on show: with three stages, 0 to 2 swap it while -1
    // and 3 do nothing.
    if (filter && index >= 0 && index < static_cast<int>(stages.size()))
      filter->sharedMesh = stages[static_cast<size_t>(index)];
  }
};

/// The control point's beacon takes the material its scheme names.
class BeaconRenderer : public engine::Component, public ControlPointView::Beacon {
 public:
  engine::Renderer* renderer = nullptr;
  // Schemes carry a material's name, so the glow materials are searched for it and the first match
  // ends the search. A name that matches none gets the neutral glow.
  void SetMaterial(const ControlPointView::ColorScheme& scheme) override {
    if (!renderer) return;
    const FactionColors& colors = FactionColors::Default();
    for (const auto& m : colors.Materials(Role::Glow))
      if (m->name == scheme.material) return renderer->SetSharedMaterial(m);
    renderer->SetSharedMaterial(colors.Material(Role::Glow, -1));
  }
};

}  // namespace

bool Looks() { return gLooks; }
// Affects only what is dressed afterwards; instances already built keep the looks they were given.
void SetLooks(bool value) { gLooks = value; }

// Returns -1, the neutral id, for a name without a dot; otherwise the text before the first dot is
// looked up.
int FactionOfTemplate(const std::string& templateName) {
  auto dot = templateName.find('.');
  if (dot == std::string::npos) return -1;
  return FactionColors::Default().IdOf(std::string_view(templateName).substr(0, dot));
}

namespace {

/// The destruction templates of a faction's models are made with its templates,
/// so that the pool can be filled before the first unit is built.
void PrepareDestructions(const UnitTemplates& t) {
  for (size_t i = 0; i < t.buildings.size(); ++i) {
    const Model* model = t.buildings[i].build ? Find(ModelName(t.buildings[i].name)) : nullptr;
    if (!model) continue;
    // The position in the list is taken as the building's type, so the list must keep the order of
    // the enum.
    const auto type = static_cast<Building::Type>(i);
    const bool lab = type == Building::Type::TracksLab || type == Building::Type::CannonLab ||
                     type == Building::Type::MechLab || type == Building::Type::RocketLab ||
                     type == Building::Type::LaserLab;
    // Tested by name and ahead of the type, so a station gets the plain building destruction
    // whatever its index says.
    const bool station = ModelName(t.buildings[i].name) == "Station";
    DestructionTemplate(*model, station  ? Destruction::Building
                                : type == Building::Type::Turret ? Destruction::Turret
                                : lab    ? Destruction::Lab
                                         : Destruction::Building);
  }
  if (const Model* drone = Find("Drone")) DestructionTemplate(*drone, Destruction::Drone);
  MechDestructionTemplate();
  for (const engine::Template& p : t.platforms)
    if (const Model* m = Find(ModelName(p.name))) ComponentDebrisTemplate(*m);
  for (const auto& fitted : t.weapons)
    for (const engine::Template& w : fitted)
      if (const Model* m = Find(ModelName(w.name))) ComponentDebrisTemplate(*m);
}

}  // namespace

// Call it once for a set of templates, since each call wraps the builds again. The destructions
// are prepared whether looks are on or off.
void DressUnitTemplates(UnitTemplates& t) {
  PrepareDestructions(t);
  for (engine::Template& b : t.buildings) Wrap(b, DressBuilding, ModelName(b.name));
  Wrap(t.drone, DressDrone, "Drone");
  // Looks are read when a body is built: the templates are made once per program.
  if (t.mechBody.build)
    t.mechBody.build = [build = t.mechBody.build](engine::GameObject& g) {
      build(g);
      if (!gLooks) return;
      if (auto* m = g.GetComponent<Mech>()) m->explosionEffect = &MechDestructionTemplate();
      DressMechBody(g);
    };
  for (engine::Template& p : t.platforms) Wrap(p, DressPlatform, ModelName(p.name));
  for (auto& fitted : t.weapons)
    for (engine::Template& w : fitted) Wrap(w, DressWeapon, ModelName(w.name));
  Wrap(t.crate, DressCrate, "Crate");
  DressRepairs(t);
}

void DressMineralPoint(engine::GameObject& root) {
  auto* field = root.GetComponent<MineralPoint>();
  if (!field) return;
  for (MineralPoint::Crystal& c : field->crystals) {
    if (!c.transform) continue;
    // A crystal that lists no meshes gets the first, full stage.
    const Model* full = Find(c.meshes.empty() ? CrystalStages().front() : c.meshes.front());
    if (!full) continue;
    Fit(*full, *c.transform, -1);
    if (!gLooks) continue;
    auto* slot = c.transform->gameObject().AddComponent<CrystalMeshSlot>();
    // The fit above must come first, as the frame searched for may come from the model. If it is
    // not found, the filter stays null and SetMesh does nothing.
    if (engine::Transform* shown = c.transform->Find("Crystal"))
      slot->filter = shown->gameObject().GetComponent<engine::MeshFilter>();
    for (const std::string& stage : c.meshes) {
      const Model* m = Find(stage);
      // An unknown or empty model still takes a place as null, so the later stages keep their
      // indices. With no names listed, the list stays empty and the crystal keeps its full mesh.
      slot->stages.push_back(m && !m->parts.empty() ? m->parts.front().mesh : nullptr);
    }
    c.meshFilter = slot;
  }
}

void DressControlPoint(engine::GameObject& root) {
  auto* point = root.GetComponent<ControlPoint>();
  const Model* model = Find("ControlPoint");
  if (!point || !model) return;
  Fit(*model, root.transform(), -1);
  if (!gLooks) return;
  const FactionColors& colors = FactionColors::Default();
  auto* view = root.AddComponent<ControlPointView>();
  view->defaultColorScheme = {colors.neutral.ring, colors.Material(Role::Glow, -1)->name};
  // Scheme i pairs the ring colour and glow material of faction i, so both lists must share one
  // order and the materials must be at least as many as the schemes.
  for (size_t i = 0; i < colors.schemes.size(); ++i)
    view->colorSchemes.push_back({colors.schemes[i].ring, colors.Materials(Role::Glow)[i]->name});
  auto* beacon = root.AddComponent<BeaconRenderer>();
  if (engine::Transform* b = root.transform().Find("Beacon")) {
    beacon->renderer = b->gameObject().GetComponent<engine::Renderer>();
    // Shows the neutral colours from the start; the default scheme has to be filled in before
    // this.
    beacon->SetMaterial(view->defaultColorScheme);
  }
  view->beaconRenderer = beacon;
  DressCaptureRing(root, *view);
  point->view = view;
}

// The renderers found are dropped, so the colour chosen here is not handed on for later changes.
// Without the model nothing happens.
void DressRallyPoint(engine::GameObject& root, int faction) {
  if (const Model* model = Find("RallyPoint")) Fit(*model, root.transform(), faction);
}

}  // namespace content::models
