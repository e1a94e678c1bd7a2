// The authored unit templates of every faction: the right script on each
// building, the figures from the technologies, the named parts the units use.
#include <gtest/gtest.h>

#include "battle/units/Armory.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/units/Depot.h"
#include "battle/units/Factory.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "battle/technology/TurretTechnology.h"
#include "content/content_paths.h"
#include "content/units/unit_templates.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"

using content::UnitTemplates;
using engine::GameObject;

namespace {

class UnitTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    set = content::LoadTechnologies(&error);
    ASSERT_TRUE(set) << error;
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
  }
  engine::World world;
  std::unique_ptr<TechnologySet> set;
};

TEST_F(UnitTemplatesTest, EveryFactionsBuildingsCarryTheScriptOfTheirType) {
  for (const auto& faction : set->factions()) {
    SCOPED_TRACE(faction.name);
    std::string error;
    auto t = UnitTemplates::Make(faction, nullptr, &error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->buildings.size(), faction.buildings.size());
    for (size_t i = 0; i < t->buildings.size(); ++i) {
      const engine::Template& bt = t->buildings[i];
      SCOPED_TRACE(bt.name);
      EXPECT_EQ(bt.name.rfind(faction.name + ".", 0), 0u);
      GameObject* g = world.Instantiate(bt);
      auto* b = g->GetComponent<Building>();
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->technology, faction.buildings[i]);
      EXPECT_NE(b->repairController, nullptr);
      EXPECT_FALSE(b->repairController->points.empty());
      EXPECT_NE(g->transform().Find("Model"), nullptr);
      if (faction.buildings[i]->name == "Station") {
        EXPECT_NE(dynamic_cast<Station*>(b), nullptr);
        continue;
      }
      switch (static_cast<Building::Type>(i)) {
        case Building::Type::Refinery: EXPECT_NE(dynamic_cast<Refinery*>(b), nullptr); break;
        case Building::Type::Factory:
          ASSERT_NE(dynamic_cast<Factory*>(b), nullptr);
          EXPECT_EQ(static_cast<Factory*>(b)->constructionKind, Unit::Kind::Ground);
          break;
        case Building::Type::Airport:
          ASSERT_NE(dynamic_cast<Factory*>(b), nullptr);
          EXPECT_EQ(static_cast<Factory*>(b)->constructionKind, Unit::Kind::Air);
          break;
        case Building::Type::Depot: EXPECT_GT(dynamic_cast<Depot*>(b)->supply, 0); break;
        case Building::Type::Armory: EXPECT_NE(dynamic_cast<Armory*>(b), nullptr); break;
        case Building::Type::Turret: {
          auto* turret = dynamic_cast<Turret*>(b);
          ASSERT_NE(turret, nullptr);
          EXPECT_NE(dynamic_cast<const TurretTechnology*>(b->technology), nullptr);
          ASSERT_NE(turret->weaponElement, nullptr);
          EXPECT_EQ(turret->weaponElement->gameObject().name(), "Head");
          EXPECT_NE(turret->weaponElement->Find("FirePoint0"), nullptr);
          EXPECT_GT(turret->cooldown, 0);
          break;
        }
        default: EXPECT_NE(dynamic_cast<TechLab*>(b), nullptr); break;
      }
    }
  }
}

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
        EXPECT_FLOAT_EQ(weapon->dps(), wt->damage);
        EXPECT_NE(weapon->aimElement(), nullptr);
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
  for (const auto& [name, s] : UnitTemplates::AllWeaponSettings()) EXPECT_GT(s.cooldown, 0) << name;
  BuildingTechnology empty;
  empty.name = "Hollow";
  TechnologySet::FactionTechnologies faction = set->factions().front();
  faction.buildings = {&empty};
  std::string error;
  EXPECT_FALSE(UnitTemplates::Make(faction, nullptr, &error));
  EXPECT_NE(error.find("Hollow"), std::string::npos);
}

}  // namespace
