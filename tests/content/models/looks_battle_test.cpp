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
};

Outcome Fight(bool looks, bool everyWeapon = false) {
  content::models::SetLooks(looks);
  scripted::ScriptedCorporation::everyWeapon = everyWeapon;
  HeadlessBattle battle = scripted::Duel(5);
  battle.maxMinutes = 4;
  Outcome out;
  BattleSummary s = battle.Run();
  for (const auto& f : s.factions) out.mechsBuilt += f.statistics.units;
  s.wallTime = 0;
  out.summary = engine::json::ToJson(s);
  out.next = engine::Random::Shared().NextU32();
  content::models::SetLooks(true);
  scripted::ScriptedCorporation::everyWeapon = false;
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

}  // namespace
