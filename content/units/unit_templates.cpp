#include "content/units/unit_templates.h"

#include <map>

#include "battle/units/Armory.h"
#include "battle/units/Building.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/units/Depot.h"
#include "battle/units/Drone.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/MechFireAnimation.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "content/models/unit_looks.h"
#include "engine/core/log.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

Transform& Child(GameObject& parent, const std::string& name, Vector3 at = {}) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  return o->transform();
}

/// What a building template adds to its technology.
struct BuildingSettings {
  float bound = 1.5f;
  int attackPriority = 1;
  Vector3 statusBarOffset{0, 2.5f, 0};
  float statusRectSize = 3;
};

BuildingSettings SettingsFor(Building::Type type) {
  switch (type) {
    case Building::Type::Turret: return {1.0f, 3, {0, 2.0f, 0}, 2};
    case Building::Type::Depot: return {1.2f, 1, {0, 2.0f, 0}, 2.5f};
    case Building::Type::Factory:
    case Building::Type::Airport: return {1.5f, 2, {0, 2.8f, 0}, 3};
    default: return {};
  }
}

// Points on the shell of a 3 by 3 cell building, well apart in direction.
const std::vector<Vector3> kRepairPoints{{0.9f, 1.2f, 0}, {-0.9f, 1.2f, 0}, {0, 1.2f, 0.9f}, {0, 1.2f, -0.9f},
                                         {0, 1.8f, 0}};

void BuildCommon(GameObject& g, Building& b, const BuildingTechnology* technology, const BuildingSettings& s) {
  b.technology = technology;
  b.bound = s.bound;
  b.attackPriority = s.attackPriority;
  b.statusBarOffset = s.statusBarOffset;
  b.statusRectSize = s.statusRectSize;
  b.observer = g.AddComponent<FogOfWarObserver>();
  b.repairController = g.AddComponent<BuildingRepairController>();
  b.repairController->points = kRepairPoints;
  Child(g, "Model");
}

const std::map<std::string, WeaponSettings>& WeaponTable() {
  static const std::map<std::string, WeaponSettings> table{
      {"Gatling", {360, 10, 0.25f, 2}}, {"Cannon", {240, 8, 1.0f, 2}}, {"Rockets", {300, 15, 2.0f, 6}},
      {"Laser", {180, 5, 1.5f, 1}},     {"Plasma", {300, 10, 0.5f, 2}}, {"Turret", {180, 10, 0.5f, 2}},
  };
  return table;
}

/// The aim point of each platform above its position, and how an aircraft hangs its weapon.
Vector3 PivotFor(const PlatformTechnology& p) {
  if (p.kind == Unit::Kind::Air) return {0, 2.5f, 0};
  switch (p.index) {
    case 1: return {0, 0.9f, 0};
    case 3: return {0, 1.4f, 0};
    default: return {0, 0.7f, 0};
  }
}

}  // namespace

WeaponSettings UnitTemplates::WeaponSettingsFor(const std::string& technologyName) {
  auto it = WeaponTable().find(technologyName);
  return it == WeaponTable().end() ? WeaponSettings{} : it->second;
}

std::vector<std::pair<std::string, WeaponSettings>> UnitTemplates::AllWeaponSettings() {
  return {WeaponTable().begin(), WeaponTable().end()};
}

std::unique_ptr<UnitTemplates> UnitTemplates::Make(const TechnologySet::FactionTechnologies& faction,
                                                   const engine::Template* drone, std::string* error) {
  auto fail = [&](const std::string& message) -> std::unique_ptr<UnitTemplates> {
    engine::Log::Error("Unit templates of " + faction.name + ": " + message);
    if (error) *error = message;
    return nullptr;
  };
  for (const auto& [name, s] : WeaponTable())
    if (!(s.cooldown > 0)) return fail("the cooldown of " + name + " is not above 0");
  for (const BuildingTechnology* b : faction.buildings)
    if (b && !(b->health > 0)) return fail("the building " + b->name + " has no health");
  if (!faction.tree) return fail("no technology tree");

  auto t = std::make_unique<UnitTemplates>();
  t->prefix = faction.name + ".";
  const std::string prefix = t->prefix;

  // --- the mining drone ---
  // A trip from a refinery beside its field: 8 s of mining, 3 s of unloading and
  // a second or so of travel bring 10 minerals in about 12 s, so a refinery
  // pays for itself in about a minute and a half. A full load is what a
  // mined-out crystal still yields, so a field's running dry shows on the
  // crystals but never pays the drone more.
  t->drone.name = prefix + "Drone";
  t->drone.build = [](GameObject& g) {
    auto* d = g.AddComponent<Drone>();
    d->kind = Unit::Kind::Ground;
    d->health = 60;
    d->bound = 0.5f;
    d->attackPriority = 1;
    d->statusBarOffset = {0, 1.2f, 0};
    d->statusRectSize = 1;
    d->speed = 2.5f;
    d->rotateSpeed = 180;
    d->miningTime = 8;
    d->uploadingTime = 3;
    d->mineralsCapacity = MineralPoint::MIN_EXTRACT_VALUE;
    d->movement = g.AddComponent<Movement>();
    d->movement->radius = 0.3f;
    d->movement->avoidanceType = engine::ObstacleAvoidance::Good;
    // Close enough to a spot beside the crystal; other drones may stand nearby.
    d->movement->stoppingDistance = 0.1f;
    d->observer = g.AddComponent<FogOfWarObserver>();
    d->observer->dynamic = true;
    Child(g, "Model");
  };
  if (!drone) drone = &t->drone;

  // --- buildings ---
  t->buildings.resize(faction.buildings.size());
  for (size_t i = 0; i < faction.buildings.size(); ++i) {
    const BuildingTechnology* tech = faction.buildings[i];
    if (!tech) continue;
    auto type = static_cast<Building::Type>(i);
    engine::Template& bt = t->buildings[i];
    bt.name = prefix + tech->name;
    if (tech->name == "Station") {
      bt.build = [tech](GameObject& g) {
        auto* s = g.AddComponent<Station>();
        BuildCommon(g, *s, tech, {2.0f, 2, {0, 3.0f, 0}, 4});
        s->dockPoint = {0, 0, 3};
        s->supply = 10;
      };
      continue;
    }
    const BuildingSettings s = SettingsFor(type);
    switch (type) {
      case Building::Type::Refinery:
        bt.build = [tech, s, drone](GameObject& g) {
          auto* r = g.AddComponent<Refinery>();
          BuildCommon(g, *r, tech, s);
          r->dronePrefab = drone;
          r->respawnTime = 10;
          r->dockPoint = {0, 0, 2};
        };
        break;
      case Building::Type::Factory:
      case Building::Type::Airport:
        bt.build = [tech, s, type](GameObject& g) {
          auto* f = g.AddComponent<Factory>();
          BuildCommon(g, *f, tech, s);
          f->constructionKind = type == Building::Type::Airport ? Unit::Kind::Air : Unit::Kind::Ground;
          f->dockPoint = {0, 0, 2.5f};
        };
        break;
      case Building::Type::Depot:
        bt.build = [tech, s](GameObject& g) {
          auto* d = g.AddComponent<Depot>();
          BuildCommon(g, *d, tech, s);
          d->supply = 10;
        };
        break;
      case Building::Type::Armory:
        bt.build = [tech, s](GameObject& g) { BuildCommon(g, *g.AddComponent<Armory>(), tech, s); };
        break;
      case Building::Type::Turret: {
        const WeaponSettings w = WeaponSettingsFor("Turret");
        bt.build = [tech, s, w](GameObject& g) {
          auto* turret = g.AddComponent<Turret>();
          BuildCommon(g, *turret, tech, s);
          Transform& head = Child(g, "Head", {0, 1.2f, 0});
          for (int p = 0; p < w.firePoints; ++p)
            Child(head.gameObject(), "FirePoint" + std::to_string(p), {p % 2 ? 0.2f : -0.2f, 0.1f, 0.8f});
          turret->weaponElement = &head;
          turret->fireAnimation = head.gameObject().AddComponent<MechFireAnimation>();
          turret->rotateSpeed = w.rotateSpeed;
          turret->attackAngle = w.attackAngle;
          turret->cooldown = w.cooldown;
        };
        break;
      }
      default:  // the five laboratories
        bt.build = [tech, s](GameObject& g) { BuildCommon(g, *g.AddComponent<TechLab>(), tech, s); };
        break;
    }
  }

  // --- the mech body ---
  t->mechBody.name = prefix + "Mech";
  t->mechBody.build = [](GameObject& g) {
    auto* m = g.AddComponent<Mech>();
    m->bound = 0.6f;
    m->attackPriority = 2;
    m->movement = g.AddComponent<Movement>();
    m->movement->avoidanceType = engine::ObstacleAvoidance::Good;
    m->controller = g.AddComponent<MechController>();
    m->controller->mech = m;
    m->controller->enableDefence = true;
    m->controller->defenceDistance = 3;
    m->observer = g.AddComponent<FogOfWarObserver>();
    m->observer->dynamic = true;
    m->observer->range = 6;
  };

  // --- platforms and the weapons fitted to each ---
  const TechnologyTree& tree = *faction.tree;
  for (const TechnologyTree::Node& node : tree.platforms) {
    auto* p = dynamic_cast<const PlatformTechnology*>(node.technology);
    if (!p) return fail("platform node " + node.name() + " is not a platform");
    engine::Template pt;
    pt.name = prefix + p->name;
    const Vector3 pivot = PivotFor(*p);
    if (p->kind == Unit::Kind::Air) {
      pt.build = [p, pivot](GameObject& g) {
        auto* a = g.AddComponent<AircraftPlatform>();
        a->technology = p;
        a->pivot = pivot;
        Transform& model = Child(g, "Model", {0, 2.5f, 0});
        a->rootElement = &Child(model.gameObject(), "WeaponRoot", {0, -0.3f, 0.4f});
      };
    } else {
      pt.build = [p, pivot](GameObject& g) {
        auto* m = g.AddComponent<MechPlatform>();
        m->technology = p;
        m->pivot = pivot;
        Child(g, "Model");
        Child(g, "WeaponMount", {0, pivot.y, 0});
      };
    }
    t->platforms.push_back(std::move(pt));

    std::vector<engine::Template> fitted;
    for (const TechnologyTree::Node& wnode : tree.weapons) {
      auto* w = dynamic_cast<const WeaponTechnology*>(wnode.technology);
      if (!w) return fail("weapon node " + wnode.name() + " is not a weapon");
      const WeaponSettings ws = WeaponSettingsFor(w->name);
      engine::Template wt;
      wt.name = prefix + p->name + "." + w->name;
      const float mount = p->kind == Unit::Kind::Air ? 0.0f : pivot.y;
      wt.build = [w, ws, mount](GameObject& g) {
        auto* weapon = g.AddComponent<MechWeapon>();
        weapon->technology = w;
        Transform& root = Child(g, "Root", {0, mount, 0});
        for (int i = 0; i < ws.firePoints; ++i)
          Child(root.gameObject(), "FirePoint" + std::to_string(i), {i % 2 ? 0.15f : -0.15f, 0.05f, 0.6f});
        weapon->rootElement = &root;
        weapon->fireAnimation = root.gameObject().AddComponent<MechFireAnimation>();
        weapon->rotateSpeed = ws.rotateSpeed;
        weapon->attackAngle = ws.attackAngle;
        weapon->cooldown = ws.cooldown;
      };
      fitted.push_back(std::move(wt));
    }
    t->weapons.push_back(std::move(fitted));
  }

  // --- the construction crate ---
  t->crate.name = prefix + "Crate";
  t->crate.build = [](GameObject& g) {
    auto* c = g.AddComponent<BuildingContainer>();
    c->fallAnimationTime = 1.5f;
    c->view = g.AddComponent<ContainerAnimation>();
    c->view->openEventTime = 0.6f;
    c->view->finishEventTime = 1.4f;
    c->viewTransform = &Child(g, "View");
    c->shadowTransform = &Child(g, "Shadow");
    c->dustOffset = {0, 0.1f, 0};
  };
  models::DressUnitTemplates(*t);
  return t;
}

}  // namespace content
