// The authored unit templates of every faction: the right script on each
// building, the figures from the technologies, the named parts the units use.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "battle/units/Armory.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/units/Depot.h"
#include "battle/units/Drone.h"
#include "battle/units/Factory.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "battle/technology/TurretTechnology.h"
#include "content/content_paths.h"
#include "content/units/unit_templates.h"
#include "engine/core/json.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"
#include "content/models/unit_looks.h"
#include "presentation/Explosions.h"
#include "presentation/FireAnimations.h"

using content::UnitTemplates;
using engine::GameObject;

namespace {

// Builds the unit templates from the loaded technologies, instantiates them in a world and
// examines the components that come out. SetUp runs afresh for each fixture test, so each one
// starts with its own technologies and a world holding the two scene objects. Most tests walk a
// faction's lists and its templates side by side by index, which makes list order part of what is
// checked. The last test needs no world: it breaks the settings file one field at a time and
// compares the parser's messages.
class UnitTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    set = content::LoadTechnologies(&error);
    // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference set
    // without checking it again.
    ASSERT_TRUE(set) << error;
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
  }
  engine::World world;
  std::unique_ptr<TechnologySet> set;
};

// Template i is compared with technology i, and the same i is then read as the building's type.
// Reordering a faction's list therefore changes which script is expected at each place.
TEST_F(UnitTemplatesTest, EveryFactionsBuildingsCarryTheScriptOfTheirType) {
  for (const auto& faction : set->factions()) {
    SCOPED_TRACE(faction.name);
    std::string error;
    auto t = UnitTemplates::Make(faction, nullptr, &error);
    ASSERT_TRUE(t) << error;
    // Fatal because the loop below uses one index for both lists; with unequal sizes it could read
    // past the end of faction.buildings.
    ASSERT_EQ(t->buildings.size(), faction.buildings.size());
    for (size_t i = 0; i < t->buildings.size(); ++i) {
      const engine::Template& bt = t->buildings[i];
      SCOPED_TRACE(bt.name);
      // Searching backwards from position 0 can match only at the very start, so 0 means the name
      // begins with the faction's name and a dot. A prefix found further in gives npos and fails.
      EXPECT_EQ(bt.name.rfind(faction.name + ".", 0), 0u);
      GameObject* g = world.Instantiate(bt);
      auto* b = g->GetComponent<Building>();
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->technology, faction.buildings[i]);
      EXPECT_NE(b->repairController, nullptr);
      EXPECT_FALSE(b->repairController->points.empty());
      EXPECT_NE(g->transform().Find("Model"), nullptr);
      // A station is known by its name, not its place in the list. It leaves the loop before the
      // switch, which would otherwise demand the script that belongs to its index.
      if (faction.buildings[i]->name == "Station") {
        EXPECT_NE(dynamic_cast<Station*>(b), nullptr);
        continue;
      }
      switch (static_cast<Building::Type>(i)) {
        case Building::Type::Refinery: EXPECT_NE(dynamic_cast<Refinery*>(b), nullptr); break;
        case Building::Type::Factory:
          ASSERT_NE(dynamic_cast<Factory*>(b), nullptr);
          // Factory and airport share the Factory script, so the kind they construct is what tells
          // them apart. The static_cast relies on the fatal dynamic_cast check just before it.
          EXPECT_EQ(static_cast<Factory*>(b)->constructionKind, Unit::Kind::Ground);
          break;
        case Building::Type::Airport:
          ASSERT_NE(dynamic_cast<Factory*>(b), nullptr);
          EXPECT_EQ(static_cast<Factory*>(b)->constructionKind, Unit::Kind::Air);
          break;
        case Building::Type::Depot: EXPECT_GT(dynamic_cast<Depot*>(b)->supply, 0); break;
        case Building::Type::Armory: EXPECT_NE(dynamic_cast<Armory*>(b), nullptr); break;
        // The braces confine the turret variable to this case; without them the jump to default
        // would cross its initialisation, which C++ rejects.
        case Building::Type::Turret: {
          auto* turret = dynamic_cast<Turret*>(b);
          ASSERT_NE(turret, nullptr);
          EXPECT_NE(dynamic_cast<const TurretTechnology*>(b->technology), nullptr);
          ASSERT_NE(turret->weaponElement, nullptr);
          EXPECT_EQ(turret->weaponElement->gameObject().name(), "Head");
          // The fire point is looked up from the head rather than from the building's root, so it
          // has to sit beneath the element that carries the weapon.
          EXPECT_NE(turret->weaponElement->Find("FirePoint0"), nullptr);
          EXPECT_GT(turret->cooldown, 0);
          break;
        }
        // Every index without a case of its own must be a laboratory. A new building type that is
        // neither that nor a station fails here until it gets a case.
        default: EXPECT_NE(dynamic_cast<TechLab*>(b), nullptr); break;
      }
    }
  }
}

TEST_F(UnitTemplatesTest, ADrawnBuildingBreaksIntoItsModelsPiecesInItsOwnersColours) {
  const auto& faction = set->factions().front();
  auto t = UnitTemplates::Make(faction);
  ASSERT_TRUE(t);
  for (const engine::Template& bt : t->buildings) {
    SCOPED_TRACE(bt.name);
    auto* b = world.Instantiate(bt)->GetComponent<Building>();
    ASSERT_NE(b, nullptr);
    // Without looks there is nothing to break apart, so the effect must be absent and the
    // remaining checks are skipped.
    if (!content::models::Looks()) {
      EXPECT_EQ(b->explosionEffect, nullptr);
      continue;
    }
    ASSERT_NE(b->explosionEffect, nullptr);
    // Each family breaks apart its own way: laboratories and turrets (the gun apart) have their kinds.
    GameObject* boom = world.Instantiate(*b->explosionEffect);
    std::vector<ExplosionParticleSystem*> systems;
    // Stays null when none of the three effects below is found, which is how the check after the
    // chain notices an explosion of an unexpected kind.
    const ColorSchemes* schemes = nullptr;
    if (auto* lab = boom->GetComponent<LabExplosionEffect>()) {
      EXPECT_NE(dynamic_cast<TechLab*>(b), nullptr);
      systems = lab->explosionParticleSystems;
      schemes = &lab->colorSchemes;
    } else if (auto* turret = boom->GetComponent<TurretExplosionEffect>()) {
      EXPECT_NE(dynamic_cast<Turret*>(b), nullptr);
      systems = turret->explosionParticleSystems;
      schemes = &turret->colorSchemes;
    } else if (auto* e = boom->GetComponent<BuildingExplosionEffect>()) {
      EXPECT_EQ(dynamic_cast<TechLab*>(b), nullptr);
      // This kind has a single particle system; wrapping it in a list lets the loop below check
      // all three kinds alike.
      systems = {e->explosionParticleSystem};
      schemes = &e->colorSchemes;
    }
    ASSERT_NE(schemes, nullptr) << "no destruction of a building's kind";
    ASSERT_FALSE(systems.empty());
    for (ExplosionParticleSystem* s : systems) {
      ASSERT_NE(s, nullptr);
      EXPECT_GT(s->transform().childCount(), 0) << "the model in pieces";
      EXPECT_FALSE(s->renderers.empty());
    }
    EXPECT_FALSE(schemes->empty());
    // Looked up by the general type, so this one check serves whichever of the three branches
    // matched.
    EXPECT_NE(boom->GetComponent<UnitExplosionEffect>()->explosionEffect, nullptr) << "it flashes";
  }
}

// Tries each platform with each weapon fitted to it. Weapon templates are indexed by platform
// first, so weapons[p][w] is weapon w as made for platform p.
TEST_F(UnitTemplatesTest, MechsAssembledFromTheTemplatesTakeTheirTechnologiesFigures) {
  for (const auto& faction : set->factions()) {
    SCOPED_TRACE(faction.name);
    auto t = UnitTemplates::Make(faction);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->platforms.size(), faction.tree->platforms.size());
    for (size_t p = 0; p < t->platforms.size(); ++p)
      for (size_t w = 0; w < t->weapons[p].size(); ++w) {
        SCOPED_TRACE(t->weapons[p][w].name);
        Mech* m = Unit::Instantiate<Mech>(t->mechBody, {}, engine::Quaternion::identity());
        auto* platform = MechComponent::Instantiate<MechPlatform>(t->platforms[p], &m->goTransform());
        auto* weapon = MechComponent::Instantiate<MechWeapon>(t->weapons[p][w], &m->goTransform());
        ASSERT_TRUE(platform && weapon);
        m->SetPlatform(platform);
        m->SetWeapon(weapon);
        // Platform and weapon are attached before Init, and the mech's kind, health and supply are
        // compared only after it.
        m->Init(nullptr);
        const auto* pt = platform->technology;
        const auto* wt = weapon->technology;
        EXPECT_EQ(pt->index, static_cast<int>(p));
        EXPECT_EQ(wt->index, static_cast<int>(w));
        EXPECT_EQ(m->kind, pt->kind);
        EXPECT_FLOAT_EQ(m->health, pt->health);
        EXPECT_EQ(m->supply, pt->supply);
        EXPECT_FLOAT_EQ(weapon->range(), wt->range);
        EXPECT_GT(weapon->cooldown, 0);
        // The technology's damage is held against dps(), so it counts per second, not per shot.
        EXPECT_FLOAT_EQ(weapon->dps(), wt->damage);
        EXPECT_NE(weapon->aimElement(), nullptr);
        // Each weapon draws and times its shots by its kind; the laser carries its beam with the looks.
        const std::string kind = wt->name;
        MechFireAnimation* shots = weapon->fireAnimation;
        ASSERT_NE(shots, nullptr);
        // typeid on a dereferenced pointer gives the object's real class, so a plain base
        // animation fails even for a weapon name not listed below. The null check has to come
        // first, as typeid throws on a null pointer.
        EXPECT_NE(typeid(*shots), typeid(MechFireAnimation)) << "a weapon fires as its kind";
        // Drawn, a mech leaves a scorch and its platform and weapon break into their pieces.
        EXPECT_EQ(m->explosionEffect != nullptr, content::models::Looks());
        // Compared as two booleans, so it fails both when looks exist without an effect and when
        // an effect appears without looks.
        EXPECT_EQ(platform->explosionEffect != nullptr, content::models::Looks());
        EXPECT_EQ(weapon->explosionEffect != nullptr, content::models::Looks());
        if (kind == "Cannon") {
          EXPECT_NE(dynamic_cast<CannonFireAnimation*>(shots), nullptr);
        }
        if (kind == "Gatling") {
          EXPECT_NE(dynamic_cast<GatlingFireAnimation*>(shots), nullptr);
        }
        if (kind == "Plasma") {
          EXPECT_NE(dynamic_cast<PlasmaFireAnimation*>(shots), nullptr);
        }
        if (kind == "Rockets") {
          auto* salvo = dynamic_cast<RocketsFireAnimation*>(shots);
          ASSERT_NE(salvo, nullptr);
          EXPECT_EQ(salvo->rocketsCount, 6);
          EXPECT_EQ(salvo->rocketPrefab != nullptr, content::models::Looks());
        }
        if (kind == "Laser") {
          auto* laser = dynamic_cast<LaserFireAnimation*>(shots);
          ASSERT_NE(laser, nullptr);
          EXPECT_FLOAT_EQ(laser->delay, 0.6f);
          EXPECT_EQ(laser->effect != nullptr, content::models::Looks());
        }
        // On an air mech the platform itself is what aims, with the weapon hanging from
        // WeaponRoot. On the others a separate element named Root does the aiming.
        if (pt->kind == Unit::Kind::Air) {
          EXPECT_EQ(weapon->aimElement(), &platform->transform());
          EXPECT_EQ(weapon->transform().parent()->gameObject().name(), "WeaponRoot");
        } else {
          EXPECT_EQ(weapon->aimElement()->gameObject().name(), "Root");
        }
        m->Destroy();
      }
  }
}

TEST_F(UnitTemplatesTest, AuthoredValuesThatCannotWorkAreRefused) {
  BuildingTechnology empty;
  empty.name = "Hollow";
  // A copy, so swapping its building list leaves the loaded set as it was. The list then points at
  // the local technology, which is declared earlier and so outlives it.
  TechnologySet::FactionTechnologies faction = set->factions().front();
  faction.buildings = {&empty};
  std::string error;
  EXPECT_FALSE(UnitTemplates::Make(faction, nullptr, &error));
  // The message must name the offending building, so that an author can find it among the others.
  EXPECT_NE(error.find("Hollow"), std::string::npos);
}

TEST_F(UnitTemplatesTest, TheTemplatesTakeTheAuthoredSettings) {
  content::UnitSettings settings;
  std::string error;
  ASSERT_TRUE(content::LoadUnitSettings(settings, &error)) << error;
  // Changed in memory after loading, so the figures checked below have to come from the settings
  // handed to Make, not from a second reading of the file.
  settings.drone.health = 75;
  settings.buildings.refinery.respawnTime = 4;
  settings.crate.fallAnimationTime = 2.5f;
  settings.weapons.front().cooldown = 3;  // Gatling
  const auto& faction = set->factions().front();
  auto t = UnitTemplates::Make(faction, settings, nullptr, &error);
  ASSERT_TRUE(t) << error;
  EXPECT_FLOAT_EQ(world.Instantiate(t->drone)->GetComponent<Drone>()->health, 75);
  auto* refinery = world.Instantiate(t->buildings[0])->GetComponent<Refinery>();
  ASSERT_NE(refinery, nullptr);
  EXPECT_FLOAT_EQ(refinery->respawnTime, 4);
  EXPECT_FLOAT_EQ(world.Instantiate(t->crate)->GetComponent<BuildingContainer>()->fallAnimationTime, 2.5f);
  // Counts the matches, since a loop that found no Gatling template would otherwise pass without
  // checking anything.
  int gatlings = 0;
  for (const auto& fitted : t->weapons)
    for (const engine::Template& wt : fitted)
      if (wt.name.ends_with(".Gatling")) {
        EXPECT_FLOAT_EQ(world.Instantiate(wt)->GetComponent<MechWeapon>()->cooldown, 3);
        ++gatlings;
      }
  EXPECT_GT(gatlings, 0);
}

TEST(UnitSettings, BrokenSettingsAreRefusedNamingTheField) {
  std::ifstream in(content::UnitSettingsFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const engine::json::Json authored = engine::json::Json::parse(text.str());
  // One way to break the settings: edit alters a parsed copy, and message is the complete error
  // expected, not just a part of it.
  struct Case {
    std::function<void(engine::json::Json&)> edit;
    const char* message;
  };
  // Some rows break a rule between two fields rather than a range: an openEventTime of 1.5 is a
  // valid number and is refused only against finishEventTime, just as minRepairTime is against
  // maxRepairTime.
  const Case cases[] = {
      {[](auto& j) { j["weapons"][0]["cooldown"] = 0; }, "units.json: weapons[0].cooldown must be from 0.01 to 60"},
      {[](auto& j) { j["drone"]["health"] = -60; }, "units.json: drone.health must be from 1 to 100000"},
      {[](auto& j) { j["drone"]["helth"] = 60; }, "units.json: drone.helth is not a known field"},
      {[](auto& j) { j["buildings"]["refinery"].erase("respawnTime"); },
       "units.json: buildings.refinery.respawnTime is missing"},
      {[](auto& j) { j["crate"]["openEventTime"] = "soon"; }, "units.json: crate.openEventTime must be a number"},
      {[](auto& j) { j["crate"]["openEventTime"] = 1.5; },
       "units.json: crate.openEventTime must be before crate.finishEventTime"},
      {[](auto& j) { j["weapons"][3]["name"] = "Cannon"; }, "units.json: weapons[3].name repeats \"Cannon\""},
      // A shell of speed 0 never lands; a cannon without barrels has none to take in turn.
      {[](auto& j) { j["weapons"][1]["mountSpeed"] = 0; }, "units.json: weapons[1].mountSpeed must be from 0.5 to 1000"},
      {[](auto& j) { j["weapons"][1]["firePoints"] = 0; }, "units.json: weapons[1].firePoints must be from 1 to 16"},
      {[](auto& j) { j["buildings"]["repairPoints"] = engine::json::Json::array(); },
       "units.json: buildings.repairPoints must hold 1 to 16 items"},
      {[](auto& j) { j["platforms"]["groundPivots"][1] = 1e30; },
       "units.json: platforms.groundPivots[1] must be from 0 to 10"},
      // A repair drone of speed 0 never reaches its point.
      {[](auto& j) { j["repairDrone"]["speed"] = 0; }, "units.json: repairDrone.speed must be from 0.1 to 100"},
      {[](auto& j) { j["repairDrone"]["minRepairTime"] = 4; },
       "units.json: repairDrone.minRepairTime must not be above repairDrone.maxRepairTime"},
  };
  // The unedited file must parse first; otherwise a refusal below could come from the file itself
  // instead of from the edit.
  content::UnitSettings shipped;
  std::string error;
  ASSERT_TRUE(content::UnitSettings::Parse(text.str(), shipped, "units.json", &error)) << error;
  for (const Case& c : cases) {
    // Each case edits a fresh copy, so one breakage never carries over into the next.
    engine::json::Json j = authored;
    c.edit(j);
    content::UnitSettings settings;
    // A marker value set before parsing. In the case that sets health to -60, a parser that stored
    // fields as it read them would leave -60 here instead of 42.
    settings.drone.health = 42;
    EXPECT_FALSE(content::UnitSettings::Parse(j.dump(), settings, "units.json", &error)) << c.message;
    // The same string serves all cases, and since their messages differ, one left over from the
    // previous case would not match.
    EXPECT_EQ(error, c.message);
    EXPECT_FLOAT_EQ(settings.drone.health, 42) << "a refused file changes nothing";
  }
}

}  // namespace
