// Looks change nothing in a battle: a seeded battle fought with models and
// without them ends the same and leaves the shared generator where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/technology/TechnologySet.h"
#include "battle/technology/TechnologyTree.h"
#include "content/battle/FactionTemplates.h"
#include "content/models/unit_looks.h"
#include "foundation/SceneResources.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/FireAnimations.h"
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

/// Runs the battle and puts the switches back.
Outcome Run(const HeadlessBattle& battle) {
  Outcome out;
  BattleSummary s = battle.Run();
  using scripted::ScriptedCorporation;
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
  ScriptedCorporation::everyWeapon = ScriptedCorporation::everyDesign = false;
  ScriptedCorporation::crates = ScriptedCorporation::repairs = false;
  return out;
}

Outcome Fight(bool looks, bool everyWeapon = false, bool building = false) {
  using scripted::ScriptedCorporation;
  content::models::SetLooks(looks);
  ScriptedCorporation::everyWeapon = everyWeapon;
  ScriptedCorporation::crates = building;
  ScriptedCorporation::repairs = building;
  ScriptedCorporation::repairsStarted = ScriptedCorporation::repairDronesSent = 0;
  HeadlessBattle battle = scripted::Duel(5);
  battle.maxMinutes = building ? 8 : 4;
  return Run(battle);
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

/// What of every weapon a drawn battle showed: rockets flown, plasma bolts and beams seen.
struct Shown {
  size_t rockets = 0;
  int plasma = 0, beams = 0;
};

/// A duel with the pirates in which every corporation has its whole tree from
/// the start, so that gatlings, cannons, rockets and lasers take the field in
/// turn beside the turrets' lightning and the pirates' plasma.
Outcome FightWithEverything(bool looks, double minutes, Shown* shown = nullptr) {
  content::models::SetLooks(looks);
  scripted::ScriptedCorporation::everyDesign = true;
  HeadlessBattle battle = scripted::Duel(4, 0, 2, true);
  const TechnologySet* set = content::Technologies();
  for (auto& enemy : battle.config.enemies)
    if (const TechnologyTree* tree = set->factions()[static_cast<size_t>(enemy.faction)].tree)
      enemy.technologies = tree->GetTechnologies();
  battle.maxMinutes = minutes;

  Shown seen;
  battle.everyFrame = [&](engine::World&) {
    if (!looks) return;
    if (SceneResources* pool = SceneResources::current())
      seen.rockets = std::max(seen.rockets, pool->made("Rocket") - pool->queued("Rocket"));
    if (EffectsLibrary* library = EffectsLibrary::Find())
      seen.plasma += library->emitter(EffectsLibrary::EffectType::Plasma)->particleCount() > 0;
    for (BeamFireAnimation* beam : engine::World::current().FindObjectsOfType<BeamFireAnimation>())
      seen.beams += beam->isPlaying();
  };
  Outcome out = Run(battle);
  if (shown) *shown = seen;
  return out;
}

TEST(LooksBattleTest, EveryWeaponWithRocketsAndPlasmaEndsAlikeWithOrWithoutLooks) {
  const Outcome plain = FightWithEverything(false, 5);
  Shown shown;
  const Outcome looks = FightWithEverything(true, 5, &shown);
  EXPECT_EQ(plain.summary, looks.summary);
  EXPECT_EQ(plain.next, looks.next) << "the looks drew from the shared generator";
  EXPECT_GT(shown.rockets, 0u) << "salvos flew";
  EXPECT_GT(shown.plasma, 0) << "the pirates' plasma flew";
  EXPECT_GT(shown.beams, 0) << "lasers and lightning shone";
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
