// The analyser's estimates: one unit against another, army against army, the
// table sums over the known enemies, and the pick of the most effective mech.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "ai/AIAnalyser.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

/// A unit with set fire power against ground and air.
struct Gunner : Unit {
  float gnd = 0, air = 0;
  float gndDPS() const override { return gnd; }
  float airDPS() const override { return air; }
};

/// A mech of set fire power against either kind.
struct ArmedMech : Mech {
  float dps = 0;
  float gndDPS() const override { return dps; }
  float airDPS() const override { return dps; }
};

class AIAnalyserTest : public ::testing::Test {
 protected:
  Unit* Make(Unit::Kind kind, float hp, float gnd, float air) {
    auto* u = world.CreateObject("Gunner")->AddComponent<Gunner>();
    u->kind = kind;
    u->health = hp;
    u->gnd = gnd;
    u->air = air;
    return u;
  }
  Unit* Ground(float hp, float gnd, float air = 0) { return Make(Unit::Kind::Ground, hp, gnd, air); }
  Unit* Air(float hp, float gnd, float air = 0) { return Make(Unit::Kind::Air, hp, gnd, air); }

  /// A mech body with a platform and a weapon of those technology indices (not in any battle).
  Mech* Design(int platform, int weapon) {
    GameObject* o = world.CreateObject("Mech");
    Mech* m = o->AddComponent<Mech>();
    auto& pt = platforms.emplace_back();
    pt.index = platform;
    auto& wt = weapons.emplace_back();
    wt.index = weapon;
    auto* p = world.CreateObject("Platform", &o->transform())->AddComponent<MechPlatform>();
    p->technology = &pt;
    auto* w = world.CreateObject("Weapon", &o->transform())->AddComponent<MechWeapon>();
    w->technology = &wt;
    m->SetPlatform(p);
    m->SetWeapon(w);
    return m;
  }

  World world;
  std::deque<PlatformTechnology> platforms;
  std::deque<WeaponTechnology> weapons;
  AIAnalyser* analyser = world.CreateObject("Analyser")->AddComponent<AIAnalyser>();
};

TEST_F(AIAnalyserTest, OneUnitAgainstAnother) {
  struct Case {
    const char* name;
    Unit *unit, *target;
    float expected;
  };
  const Case cases[] = {
      {"cannot hurt, is hurt", Ground(100, 0), Ground(100, 5), -1},
      {"neither hurts the other", Ground(100, 0), Ground(100, 0), 0},
      {"hurts, is not hurt", Ground(100, 5), Ground(100, 0), 1},
      {"twice the power", Ground(100, 10), Ground(100, 5), 0.5f},
      {"half the power", Ground(50, 10), Ground(100, 10), -0.5f},
      // Fire power counts against the other's kind: ground guns do nothing to an aircraft.
      {"ground guns against an aircraft", Ground(100, 10, 0), Air(100, 5), -1},
      {"anti-air against an aircraft", Ground(100, 0, 10), Air(100, 5), 0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AIAnalyser::GetEffectivity(*c.unit, *c.target), c.expected) << c.name;
  // Against a list: the mean, and 1 for nobody.
  Unit* u = Ground(100, 10);
  EXPECT_FLOAT_EQ(AIAnalyser::GetEffectivity(*u, std::vector<Unit*>{Ground(100, 5), Ground(100, 0)}), 0.75f);
  EXPECT_EQ(AIAnalyser::GetEffectivity(*u, std::vector<Unit*>{}), 1);
}

TEST_F(AIAnalyserTest, ArmyAgainstArmy) {
  using List = std::vector<Unit*>;
  struct Case {
    const char* name;
    List units, targets;
    float expected;
  };
  const Case cases[] = {
      {"no army", {}, {Ground(100, 5)}, -1},
      {"no enemy", {Ground(100, 5)}, {}, 1},
      {"no army, no enemy", {}, {}, 1},
      // Unhurt: the share of the targets' hit points the units can hurt.
      {"aircraft over ground without anti-air", {Air(100, 10)}, {Ground(300, 5), Air(100, 5)}, 0.75f},
      {"aircraft that hit only aircraft", {Air(100, 0, 10)}, {Ground(300, 5), Air(100, 5)}, 0.25f},
      // Unhurtable targets: minus the share of the units they can hurt.
      {"anti-air against ground", {Ground(100, 0, 10)}, {Ground(100, 5)}, -1},
      {"mixed army against ground guns it cannot reach",
       {Ground(100, 0, 10), Air(300, 0, 10)}, {Ground(100, 5)}, -0.25f},
      // Both sides can be hurt: the times each needs to destroy the other.
      {"even", {Ground(100, 10)}, {Ground(100, 10)}, 0},
      {"slightly stronger", {Ground(100, 12)}, {Ground(100, 10)}, 1 - 1.3f / 1.32f},
      {"slightly weaker", {Ground(100, 10)}, {Ground(100, 12)}, -(1 - 1.3f / 1.32f)},
      // A side with hit points of both kinds and no fire power never wins: its time is infinite.
      {"harmless mixed army", {Ground(100, 0), Air(100, 0)}, {Ground(100, 5, 5), Air(100, 5, 5)}, -1},
      {"against a harmless mixed army", {Ground(100, 5, 5), Air(100, 5, 5)}, {Ground(100, 0), Air(100, 0)}, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(AIAnalyser::GetEffectivity(c.units, c.targets), c.expected, 1e-5f) << c.name;
}

TEST_F(AIAnalyserTest, ThePowerSummary) {
  AIData::UnitsPower p = AIAnalyser::GetUnitsPower(std::vector<Unit*>{Ground(100, 2, 1), Air(50, 4)});
  EXPECT_EQ(p.gndHP, 100);
  EXPECT_EQ(p.airHP, 50);
  EXPECT_EQ(p.gndPW, 400);
  EXPECT_EQ(p.airPW, 100);
  EXPECT_EQ(p.totalHP(), 150);
  EXPECT_EQ(p.gndHPRate(), 600);  // a sum, not a quotient
  EXPECT_EQ(p.ToString(), "[UnitsPower: gndHP=100, airHP=50, gndPW=400, airPW=100]");
}

TEST_F(AIAnalyserTest, TableSumsOverTheKnownEnemies) {
  // Nobody known: the first column.
  for (int w = 0; w < 4; ++w)
    EXPECT_EQ(analyser->GetWeaponEffectivity(w), AIAnalyser::weaponsEffectivityTable[size_t(w)][0]) << w;
  EXPECT_EQ(analyser->GetPlatformEffectivity(2), 0.6f);

  analyser->enemies = {Design(0, 1), Design(1, 3), Design(3, 0)};
  EXPECT_EQ(analyser->GetWeaponEffectivity(2), 0);  // rockets do nothing to ground platforms
  analyser->enemies.push_back(Design(2, 1));
  EXPECT_FLOAT_EQ(analyser->GetWeaponEffectivity(2), 1.5f);
  analyser->enemies.push_back(Design(2, 1));
  EXPECT_FLOAT_EQ(analyser->GetWeaponEffectivity(2), 3.0f);
  EXPECT_FLOAT_EQ(analyser->GetWeaponEffectivity(1), 1.0f + 0.75f + 0.65f);
  // Platforms against the enemies' weapons 1, 3, 0, 1, 1.
  EXPECT_FLOAT_EQ(analyser->GetPlatformEffectivity(0), 0.25f + 0.15f + 0.5f + 0.25f + 0.25f);

  // A structure weighs a fifth of the first column.
  auto* refinery = world.CreateObject("Refinery")->AddComponent<Refinery>();
  analyser->enemies = {refinery};
  for (int w = 0; w < 4; ++w)
    EXPECT_FLOAT_EQ(analyser->GetWeaponEffectivity(w), 0.2f * AIAnalyser::weaponsEffectivityTable[size_t(w)][0]) << w;
  EXPECT_FLOAT_EQ(analyser->GetPlatformEffectivity(3), 0.2f * 1.0f);
  // Indices outside the tables weigh nothing.
  EXPECT_EQ(analyser->GetWeaponEffectivity(4), 0);
  EXPECT_EQ(analyser->GetPlatformEffectivity(-1), 0);
}

TEST_F(AIAnalyserTest, TheMostEffectiveMechIsTheFirstOfTheBest) {
  std::vector<Unit*> targets{Ground(100, 5)};
  Mech* harmless = Design(0, 0);  // no weapon fire power set: scores -1
  EXPECT_EQ(AIAnalyser::GetMostEffectiveUnit({harmless}, targets), nullptr);
  EXPECT_EQ(AIAnalyser::GetMostEffectiveUnit({}, targets), nullptr);
  auto armed = [this](float dps) {
    auto* m = world.CreateObject("Mech")->AddComponent<ArmedMech>();
    m->dps = dps;
    m->health = 100;
    return m;
  };
  Mech* weak = armed(2);
  Mech* strong = armed(8);
  Mech* asStrong = armed(8);
  EXPECT_EQ(AIAnalyser::GetMostEffectiveUnit({harmless, weak, strong, asStrong}, targets), strong);
  // Without targets every mech scores 1: the first wins.
  EXPECT_EQ(AIAnalyser::GetMostEffectiveUnit({harmless, weak, strong}, {}), harmless);
}

}  // namespace
