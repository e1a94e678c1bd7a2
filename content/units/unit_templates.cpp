/*
 * Turns one faction's technologies and the unit settings into templates, each holding a name and a
 * build step that attaches and fills the components of a game object. The shorter Make loads the
 * settings once and forwards to the longer one, which checks its input, fills the set from drone
 * to repair drones and finally hands it over to be dressed with looks. Build steps can run long
 * after Make has returned, so they copy the settings they need but keep technologies as plain
 * pointers. The faction's technologies must therefore outlive the templates.
 */
#include "content/units/unit_templates.h"

#include <optional>

#include "battle/units/Armory.h"
#include "battle/units/Building.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "presentation/RepairDrone.h"
#include "battle/units/Depot.h"
#include "battle/units/Drone.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/MechFireAnimation.h"
#include "presentation/FireAnimations.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "content/content_paths.h"
#include "content/models/unit_looks.h"
#include "engine/core/log.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

/// The weapon's shots by its name; the fire points stand for the barrels. A weapon
/// of another name fires as the base does, landing at once.
MechFireAnimation* AddFireAnimation(GameObject& root, const WeaponSettings& ws, const std::vector<Transform*>& points) {
  // The match is on the exact name, and each branch copies just the settings its animation has
  // fields for. Adding a weapon with its own animation needs a new branch here.
  if (ws.name == "Cannon") {
    auto* a = root.AddComponent<CannonFireAnimation>();
    a->elements = points;
    a->mountSpeed = ws.mountSpeed;
    a->firePointOffset = ws.firePointOffset;
    a->animationDirection = ws.animationDirection.vector();
    a->animationTime = ws.animationTime;
    return a;
  }
  if (ws.name == "Gatling") {
    auto* a = root.AddComponent<GatlingFireAnimation>();
    a->elements = points;
    a->mountSpeed = ws.mountSpeed;
    a->firePointOffset = ws.firePointOffset;
    a->rotateAngle = ws.rotateAngle.vector();
    a->animationTime = ws.animationTime;
    return a;
  }
  if (ws.name == "Plasma") {
    auto* a = root.AddComponent<PlasmaFireAnimation>();
    // Positions are copied here, where the other branches that use the points keep the transforms.
    // They are local to the weapon's root and fixed at build time, so moving a fire point later
    // does not change them.
    for (Transform* p : points) a->firePoints.push_back(p->localPosition());
    a->mountSpeed = ws.mountSpeed;
    return a;
  }
  if (ws.name == "Rockets") {
    auto* a = root.AddComponent<RocketsFireAnimation>();
    a->firePoints = points;
    a->mountSpeed = ws.mountSpeed;
    a->launchDelay = ws.launchDelay;
    a->rocketsCount = ws.rocketsCount;
    return a;
  }
  if (ws.name == "Laser") {
    auto* a = root.AddComponent<LaserFireAnimation>();
    a->delay = ws.beamTime;
    return a;
  }
  return root.AddComponent<MechFireAnimation>();
}

// Creates a named object under the parent and returns its transform, with the offset measured from
// the parent. Callers keep the address of the result, which stays good only as long as the child
// object exists.
Transform& Child(GameObject& parent, const std::string& name, Vector3 at = {}) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  return o->transform();
}

// Fills what all building kinds share. The caller adds its own Building component to g first and
// passes it as b; fields special to the kind are set outside this function. The technology is
// stored as a pointer, not copied.
void BuildCommon(GameObject& g, Building& b, const BuildingTechnology* technology, const BuildingLook& look,
                 const std::vector<Vector3>& repairPoints) {
  b.technology = technology;
  b.bound = look.bound;
  b.attackPriority = look.attackPriority;
  b.statusBarOffset = look.statusBarOffset.vector();
  b.statusRectSize = look.statusRectSize;
  // The observer keeps its default dynamic setting, whereas the drone and the mech body switch it
  // on for themselves.
  b.observer = g.AddComponent<FogOfWarObserver>();
  b.repairController = g.AddComponent<BuildingRepairController>();
  b.repairController->points = repairPoints;
  Child(g, "Model");
}

/// The n-th of a row of fire points: every other one mirrored in x.
Vector3 FirePoint(const Point3& first, int n) { return {n % 2 ? -first.x : first.x, first.y, first.z}; }

/// The aim point of each platform above its position.
Vector3 PivotFor(const PlatformTechnology& p, const PlatformSettings& s) {
  if (p.kind == Unit::Kind::Air) return {0, s.airPivot, 0};
  // An index outside the list falls back to the first pivot: with three pivots, index 2 picks the
  // third, while 3 and -1 both pick the first. The sign is tested before the cast, because -1 as a
  // size_t would be a huge number. The list must not be empty, which Make checks before any call.
  const size_t i = p.index >= 0 && static_cast<size_t>(p.index) < s.groundPivots.size() ? static_cast<size_t>(p.index) : 0;
  return {0, s.groundPivots[i], 0};
}

}  // namespace

// The outcome of the first load is kept for the rest of the run, failure included. After a failed
// load every later call returns null with the same message and does not try again.
std::unique_ptr<UnitTemplates> UnitTemplates::Make(const TechnologySet::FactionTechnologies& faction,
                                                   const engine::Template* drone, std::string* error) {
  // Holds the error text beside the settings, so that calls after the first can still report why
  // the load failed.
  struct Shipped {
    UnitSettings settings;
    std::string error;
    bool loaded = false;
  };
  // A function-local static is initialised once, even when several threads arrive together. It
  // also gives the settings a lasting address to pass by reference below.
  static const Shipped shipped = [] {
    Shipped s;
    s.loaded = LoadUnitSettings(s.settings, &s.error);
    return s;
  }();
  if (!shipped.loaded) {
    if (error) *error = shipped.error;
    return nullptr;
  }
  return Make(faction, shipped.settings, drone, error);
}

// Cheap checks come first, and tree nodes are checked as they are reached. Any failure returns
// null, and the partly filled set is destroyed with its unique_ptr, so a caller never sees half a
// faction.
std::unique_ptr<UnitTemplates> UnitTemplates::Make(const TechnologySet::FactionTechnologies& faction,
                                                   const UnitSettings& settings, const engine::Template* drone,
                                                   std::string* error) {
  // The error pointer may be null; the null result is then the only sign of failure.
  auto fail = [&](const std::string& message) -> std::unique_ptr<UnitTemplates> {
    if (error) *error = message;
    return nullptr;
  };
  // PivotFor uses the first pivot as its fallback, so an empty list would be read out of bounds.
  if (settings.platforms.groundPivots.empty()) return fail("no ground platform pivots");
  // Null entries stand for building types the faction lacks and are passed over. Writing the test
  // as a negation also rejects NaN, which a plain "health <= 0" would let through.
  for (const BuildingTechnology* b : faction.buildings)
    if (b && !(b->health > 0)) return fail("the building " + b->name + " has no health");
  if (!faction.tree) return fail("no technology tree");

  auto t = std::make_unique<UnitTemplates>();
  t->prefix = faction.name + ".";
  const std::string prefix = t->prefix;

  // --- the mining drone ---
  // Its trip is authored in units.json; a full load is what a mined-out
  // crystal still yields, so a field's running dry shows on the crystals but
  // never pays the drone more.
  t->drone.name = prefix + "Drone";
  // The drone settings are captured by value because the settings parameter is only a reference
  // and may be gone when the build step runs.
  t->drone.build = [ds = settings.drone](GameObject& g) {
    auto* d = g.AddComponent<Drone>();
    d->kind = Unit::Kind::Ground;
    d->health = ds.health;
    d->bound = ds.bound;
    d->attackPriority = ds.attackPriority;
    d->statusBarOffset = ds.statusBarOffset.vector();
    d->statusRectSize = ds.statusRectSize;
    d->speed = ds.speed;
    d->rotateSpeed = ds.rotateSpeed;
    d->miningTime = ds.miningTime;
    d->uploadingTime = ds.uploadingTime;
    d->mineralsCapacity = MineralPoint::MIN_EXTRACT_VALUE;
    d->movement = g.AddComponent<Movement>();
    d->movement->radius = ds.radius;
    d->movement->avoidanceType = engine::ObstacleAvoidance::Good;
    d->movement->stoppingDistance = ds.stoppingDistance;
    d->observer = g.AddComponent<FogOfWarObserver>();
    d->observer->dynamic = true;
    Child(g, "Model");
  };
  // Without a replacement, refineries point at the drone member of this very set. That address
  // holds because the set lives on the heap and cannot be copied; moving the unique_ptr does not
  // move the object.
  if (!drone) drone = &t->drone;

  // --- buildings ---
  const BuildingSettings& bs = settings.buildings;
  // Converted once here, then copied into each build step, so no step depends on this local
  // vector.
  std::vector<Vector3> repairPoints;
  for (const Point3& p : bs.repairPoints) repairPoints.push_back(p.vector());
  // Sized up front instead of appended to, because the slot number is the building type. Appending
  // would shift later types down whenever a null entry is skipped.
  t->buildings.resize(faction.buildings.size());
  for (size_t i = 0; i < faction.buildings.size(); ++i) {
    const BuildingTechnology* tech = faction.buildings[i];
    if (!tech) continue;
    auto type = static_cast<Building::Type>(i);
    engine::Template& bt = t->buildings[i];
    bt.name = prefix + tech->name;
    // Tested by name before the switch, since the station's place in the list would otherwise be
    // read as an ordinary building type and pick the wrong case.
    if (tech->name == "Station") {
      bt.build = [tech, ss = bs.station, repairPoints](GameObject& g) {
        auto* s = g.AddComponent<Station>();
        BuildCommon(g, *s, tech, ss.look, repairPoints);
        s->dockPoint = ss.dockPoint.vector();
        s->supply = ss.supply;
      };
      continue;
    }
    switch (type) {
      case Building::Type::Refinery:
        bt.build = [tech, look = bs.standard, rs = bs.refinery, repairPoints, drone](GameObject& g) {
          auto* r = g.AddComponent<Refinery>();
          BuildCommon(g, *r, tech, look, repairPoints);
          // Only the pointer is stored, so changes made to the drone template after this step was
          // set up, such as its dressing at the end of Make, reach the refinery too. A replacement
          // from the caller must outlive the refineries' use of it.
          r->dronePrefab = drone;
          r->respawnTime = rs.respawnTime;
          r->dockPoint = rs.dockPoint.vector();
        };
        break;
      case Building::Type::Factory:
      case Building::Type::Airport:
        // One build step serves both types; the captured type decides at build time whether the
        // factory constructs air or ground units.
        bt.build = [tech, fs = bs.factory, repairPoints, type](GameObject& g) {
          auto* f = g.AddComponent<Factory>();
          BuildCommon(g, *f, tech, fs.look, repairPoints);
          f->constructionKind = type == Building::Type::Airport ? Unit::Kind::Air : Unit::Kind::Ground;
          f->dockPoint = fs.dockPoint.vector();
        };
        break;
      case Building::Type::Depot:
        bt.build = [tech, ds = bs.depot, repairPoints](GameObject& g) {
          auto* d = g.AddComponent<Depot>();
          BuildCommon(g, *d, tech, ds.look, repairPoints);
          d->supply = ds.supply;
        };
        break;
      case Building::Type::Armory:
        bt.build = [tech, look = bs.standard, repairPoints](GameObject& g) {
          BuildCommon(g, *g.AddComponent<Armory>(), tech, look, repairPoints);
        };
        break;
      case Building::Type::Turret:
        bt.build = [tech, ts = bs.turret, repairPoints](GameObject& g) {
          auto* turret = g.AddComponent<Turret>();
          BuildCommon(g, *turret, tech, ts.look, repairPoints);
          Transform& head = Child(g, "Head", ts.head.vector());
          // Fire points hang from the head and so turn with it. Their x alternates in sign: a
          // first point at x 0.4 gives 0.4, then -0.4, then 0.4 again, with y and z unchanged.
          for (int p = 0; p < ts.weapon.firePoints; ++p)
            Child(head.gameObject(), "FirePoint" + std::to_string(p), FirePoint(ts.firePoint, p));
          turret->weaponElement = &head;
          // The animation sits on the head object, not on the turret's own, and takes the beam
          // time as its delay.
          auto* lightning = head.gameObject().AddComponent<LightingFireAnimation>();
          lightning->delay = ts.weapon.beamTime;
          turret->fireAnimation = lightning;
          turret->rotateSpeed = ts.weapon.rotateSpeed;
          turret->attackAngle = ts.weapon.attackAngle;
          turret->cooldown = ts.weapon.cooldown;
        };
        break;
      // This branch also takes any type without a case above, so a newly added type becomes a
      // TechLab until it gets its own case.
      default:  // the five laboratories
        bt.build = [tech, look = bs.standard, repairPoints](GameObject& g) {
          BuildCommon(g, *g.AddComponent<TechLab>(), tech, look, repairPoints);
        };
        break;
    }
  }

  // --- the mech body ---
  t->mechBody.name = prefix + "Mech";
  // The body gets no health or speed here, unlike the drone, and no platform or weapon, which have
  // templates of their own below.
  t->mechBody.build = [ms = settings.mech](GameObject& g) {
    auto* m = g.AddComponent<Mech>();
    m->bound = ms.bound;
    m->attackPriority = ms.attackPriority;
    m->movement = g.AddComponent<Movement>();
    m->movement->avoidanceType = engine::ObstacleAvoidance::Good;
    m->controller = g.AddComponent<MechController>();
    // The controller and the mech refer to each other, so both components must exist before the
    // links are set.
    m->controller->mech = m;
    m->controller->enableDefence = true;
    m->controller->defenceDistance = ms.defenceDistance;
    m->observer = g.AddComponent<FogOfWarObserver>();
    m->observer->dynamic = true;
    m->observer->range = ms.sightRange;
  };

  // --- platforms and the weapons fitted to each ---
  const TechnologyTree& tree = *faction.tree;
  // Each pass adds one platform and one row of weapons, which keeps platforms[i] and weapons[i] on
  // the same platform.
  for (const TechnologyTree::Node& node : tree.platforms) {
    // The cast yields null for a technology of another kind. That fails the whole call, because
    // skipping the node would shift the index of every platform after it.
    auto* p = dynamic_cast<const PlatformTechnology*>(node.technology);
    if (!p) return fail("platform node " + node.name() + " is not a platform");
    engine::Template pt;
    pt.name = prefix + p->name;
    const PlatformSettings& ps = settings.platforms;
    const Vector3 pivot = PivotFor(*p, ps);
    if (p->kind == Unit::Kind::Air) {
      // The weapon root is a child of the model, so it moves along with it and its offset counts
      // from the model. A model height of 2 with a root at y -0.5 puts the weapon 1.5 above the
      // platform's origin.
      pt.build = [p, pivot, modelHeight = ps.airModelHeight, weaponRoot = ps.airWeaponRoot.vector()](GameObject& g) {
        auto* a = g.AddComponent<AircraftPlatform>();
        a->technology = p;
        a->pivot = pivot;
        Transform& model = Child(g, "Model", {0, modelHeight, 0});
        a->rootElement = &Child(model.gameObject(), "WeaponRoot", weaponRoot);
      };
    } else {
      // The mount hangs directly from the platform, beside the model, at the height of the pivot.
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
      // A copy, since the build step captures it and must not depend on the settings object.
      const WeaponSettings ws = settings.Weapon(w->name);
      engine::Template wt;
      // The platform is part of the name because the same weapon differs between platforms in its
      // mount height. With a shared name, the pool could hand out one fitted to another platform.
      wt.name = prefix + p->name + "." + w->name;
      // A ground weapon raises its own root to the pivot, so a pivot at y 1.5 puts it at 1.5. For
      // aircraft it stays at 0, as the height is already in the platform's "WeaponRoot".
      const float mount = p->kind == Unit::Kind::Air ? 0.0f : pivot.y;
      wt.build = [w, ws, mount, firePoint = ps.weaponFirePoint](GameObject& g) {
        auto* weapon = g.AddComponent<MechWeapon>();
        weapon->technology = w;
        Transform& root = Child(g, "Root", {0, mount, 0});
        std::vector<Transform*> points;
        for (int i = 0; i < ws.firePoints; ++i)
          points.push_back(&Child(root.gameObject(), "FirePoint" + std::to_string(i), FirePoint(firePoint, i)));
        weapon->rootElement = &root;
        // The animation is attached to the root object, the same one the weapon keeps as its
        // rootElement. With no fire points configured, the list it receives is empty.
        weapon->fireAnimation = AddFireAnimation(root.gameObject(), ws, points);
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
  t->crate.build = [cs = settings.crate](GameObject& g) {
    auto* c = g.AddComponent<BuildingContainer>();
    c->fallAnimationTime = cs.fallAnimationTime;
    // The animation component lives on the crate itself; the "View" child below is a separate
    // transform.
    c->view = g.AddComponent<ContainerAnimation>();
    c->view->openEventTime = cs.openEventTime;
    c->view->finishEventTime = cs.finishEventTime;
    c->viewTransform = &Child(g, "View");
    c->shadowTransform = &Child(g, "Shadow");
    c->dustOffset = cs.dustOffset.vector();
  };
  // --- the repair drones ---
  t->repairDrone.name = prefix + "RepairDrone";
  t->repairDrone.build = [rs = settings.repairDrone](GameObject& g) {
    auto* d = g.AddComponent<RepairDrone>();
    d->repairHeightRatio = rs.repairHeightRatio;
    d->repairDistance = rs.repairDistance;
    d->minRepairTime = rs.minRepairTime;
    d->maxRepairTime = rs.maxRepairTime;
    d->speed = rs.speed;
    d->view = &Child(g, "View");
  };
  // Runs last because it receives the finished set: a template filled in after this call would
  // miss its looks.
  models::DressUnitTemplates(*t);
  return t;
}

}  // namespace content
