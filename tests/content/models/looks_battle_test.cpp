// Looks change nothing in a battle: a seeded battle fought with models and
// without them ends the same and leaves the shared generator where it was.
#include <gtest/gtest.h>

#include "content/models/unit_looks.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "support/scripted_corporation.h"

namespace {

struct Outcome {
  std::string summary;
  uint32_t next = 0;
  int mechsBuilt = 0;
  int buildingsLost = 0, repairs = 0, repairDrones = 0;
};

Outcome Fight(bool looks, bool everyWeapon = false, bool building = false) {
  using scripted::ScriptedCorporation;
  content::models::SetLooks(looks);
  ScriptedCorporation::everyWeapon = everyWeapon;
  ScriptedCorporation::crates = building;
  ScriptedCorporation::repairs = building;
  ScriptedCorporation::repairsStarted = ScriptedCorporation::repairDronesSent = 0;
  HeadlessBattle battle = scripted::Duel(5);
  battle.maxMinutes = building ? 8 : 4;
  Outcome out;
  BattleSummary s = battle.Run();
  for (const auto& f : s.factions) {
    out.mechsBuilt += f.statistics.units;
    out.buildingsLost += f.statistics.structures - f.buildings;
  }
  s.wallTime = 0;
  out.summary = engine::json::ToJson(s);
  out.next = engine::Random::Shared().NextU32();
  out.repairs = ScriptedCorporation::repairsStarted;
  out.repairDrones = ScriptedCorporation::repairDronesSent;
  content::models::SetLooks(true);
  ScriptedCorporation::everyWeapon = ScriptedCorporation::crates = ScriptedCorporation::repairs = false;
  return out;
}

TEST(LooksBattleTest, ABattleWithLooksIsTheBattleWithout) {
  const Outcome plain = Fight(false);
  const Outcome drawn = Fight(true);
  EXPECT_EQ(plain.summary, drawn.summary);
  EXPECT_EQ(plain.next, drawn.next) << "the looks drew from the shared generator";
  EXPECT_GT(drawn.mechsBuilt, 0) << "a battle without mechs shows little";
}

TEST(LooksBattleTest, EveryWeaponOpenAtTheStartTimesItsHitsAlikeWithOrWithoutLooks) {
  // Gatlings, cannons, lasers and the turrets' lightning time their hits; drawn, they also draw.
  const Outcome plain = Fight(false, true);
  const Outcome drawn = Fight(true, true);
  EXPECT_EQ(plain.summary, drawn.summary);
  EXPECT_EQ(plain.next, drawn.next) << "the looks drew from the shared generator";
  EXPECT_GT(drawn.mechsBuilt, 5) << "the weapons take the field in turn";
  EXPECT_NE(drawn.summary, Fight(true).summary) << "the weapons change the fight";
}

TEST(LooksBattleTest, ABattleOfCratesRepairsAndFallenBuildingsIsTheSameWithLooks) {
  // Crates open on their clips, repair drones draw their points and times: none of it is the battle's.
  const Outcome plain = Fight(false, false, true);
  const Outcome drawn = Fight(true, false, true);
  EXPECT_EQ(plain.summary, drawn.summary);
  EXPECT_EQ(plain.next, drawn.next) << "the looks drew from the shared generator";
  EXPECT_GT(drawn.repairs, 0);
  EXPECT_EQ(plain.repairs, drawn.repairs);
  EXPECT_EQ(plain.repairDrones, 0) << "a headless repair flies no drones";
  EXPECT_GT(drawn.repairDrones, 0);
  EXPECT_GT(drawn.buildingsLost, 0) << "buildings fall too";
}

}  // namespace
