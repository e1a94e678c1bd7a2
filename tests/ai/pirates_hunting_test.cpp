// Where the pirates' mechs go: hunting areas made of the hunted factions'
// buildings, their values and their end, the mech slots, the choice of area
// and target, and the factions onlyAlliesMode leaves alone.
#include <gtest/gtest.h>

#include "ai/pirates_fixture.h"
#include "battle/units/Damage.h"
#include "battle/units/Drone.h"
#include "battle/units/MechController.h"
#include "battle/units/Refinery.h"
#include "battle/units/Movement.h"
#include "foundation/Utils.h"
#include "map/FogOfWarObserver.h"

using namespace engine;
using Area = PiratesCommander::Area;

namespace {

/// Seed 1 on the smallest map: points 0 and 1 are the bases, 2 stands on high
/// ground, 3 to 5 on low ground.
constexpr uint32_t SEED = 1;

// Gives the first point standing on the tile kind, beginning at index 2 to skip the two bases,
// whose zones are already in use. Null when the map has none, which callers have to check.
ControlPoint* PointOn(const PiratesFixture& f, int tile) {
  const int tiles[] = {tile};
  for (size_t i = 2; i < f.map->controlPoints.size(); ++i)
    if (f.map->CheckTile(f.map->controlPoints[i]->position(), tiles)) return f.map->controlPoints[i];
  return nullptr;
}

/// The first corporation's depot in the point's zone.
Building* RaiseDepot(PiratesFixture& f, const ControlPoint* point) {
  // A null point is passed on as a null building, so a test needs to check only the result.
  return point ? f.Raise(f.scenario->factions[0], Building::Type::Depot, point->zone()) : nullptr;
}

/// Visits mech slots until one holds a mech (at most one round of slots).
void VisitNextMech(PiratesFixture& f) {
  // Step visits one slot and returns true when a mech sits in it, so stopping there leaves exactly
  // one pirate visited. After maxSupply steps every slot has had its turn.
  for (int i = 0; i < f.pirates->maxSupply; ++i)
    if (f.hunting().Step()) return;
  // Records the failure without leaving the test, as a helper cannot end its caller.
  ADD_FAILURE() << "no mech slot holds a mech";
}

// Uses an ordinary hit of ten times the remaining health, so whatever listens for the destruction
// hears it as in battle. There is no attacker for anyone to answer.
void Kill(Unit* unit) { unit->Hit(Damage(nullptr, unit->health * 10)); }

// Each case raises one building in a zone that is not a base and reads the area it creates. High
// ground halves the value: a refinery falls from 4.0 to 2.0.
TEST(PiratesHunting, BuildingsAddTheirValueToTheAreaOfTheirZone) {
  struct Case {
    const char* name;
    int tile;
    Building::Type type;
    float value;  // 0: no area
  };
  const Case cases[] = {
      {"a refinery on low ground", Map::LOW_GROUND, Building::Type::Refinery, 4.0f},
      {"a depot on low ground", Map::LOW_GROUND, Building::Type::Depot, 1.0f},
      {"a refinery on high ground", Map::HIGH_GROUND, Building::Type::Refinery, 2.0f},
      {"a factory on high ground", Map::HIGH_GROUND, Building::Type::Factory, 0.5f},
      {"a turret is no raid target", Map::LOW_GROUND, Building::Type::Turret, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new battle for each case, so the area holds the value of this one building and nothing
    // left over from the last.
    PiratesFixture f(PiratesFixture::Demo(SEED));
    ASSERT_NE(f.commander, nullptr);
    ControlPoint* point = PointOn(f, c.tile);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(f.Raise(f.scenario->factions[0], c.type, point->zone()), nullptr);
    std::shared_ptr<Area> area = f.hunting().GetZoneArea(point->zone());
    // A building without value creates no area at all, rather than one worth zero that pirates
    // could be sent to.
    if (c.value == 0) {
      EXPECT_EQ(area, nullptr);
      EXPECT_TRUE(f.hunting().areas.empty());
      continue;
    }
    ASSERT_NE(area, nullptr);
    // These values are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(area->value(), c.value);
    EXPECT_EQ(area->position(), point->position());
    // The area reaches as far as the control point sees.
    EXPECT_EQ(area->range(), point->observer->range);
    ASSERT_EQ(f.hunting().areas.size(), 1u);
  }
}

// Follows two areas as their buildings fall: the sum in each zone, the order of the list, and what
// becomes of a pirate whose area is gone.
TEST(PiratesHunting, AreasStayInValueOrderAndEndWithTheirLastBuilding) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  Faction* corporation = f.scenario->factions[0];
  ControlPoint* high = PointOn(f, Map::HIGH_GROUND);
  ControlPoint* low = PointOn(f, Map::LOW_GROUND);
  Building* depot = f.Raise(corporation, Building::Type::Depot, high->zone());
  Building* refinery = f.Raise(corporation, Building::Type::Refinery, high->zone());
  Building* lowDepot = f.Raise(corporation, Building::Type::Depot, low->zone());
  ASSERT_TRUE(depot && refinery && lowDepot);
  std::shared_ptr<Area> highArea = f.hunting().GetZoneArea(high->zone());
  std::shared_ptr<Area> lowArea = f.hunting().GetZoneArea(low->zone());
  ASSERT_EQ(f.hunting().areas.size(), 2u);
  // High ground holds 0.5 for the depot plus 2.0 for the refinery, which puts it before the lone
  // low depot at 1.0.
  EXPECT_EQ(f.hunting().areas[0], highArea);  // 2.5 before 1.0
  EXPECT_EQ(highArea->value(), 2.5f);

  Kill(refinery);
  EXPECT_EQ(highArea->value(), 0.5f);
  EXPECT_EQ(f.hunting().areas[0], lowArea) << "re-sorted: 1.0 before 0.5";

  // A pirate sent to the zone's last building moves on once it falls.
  Station* station = f.RaiseStation(0);
  Mech* pirate = f.SpawnPirate(station->GetSpawnPoint());
  // Taking the low area away first leaves the high one as the only choice for the pirate's first
  // visit.
  Kill(lowDepot);
  ASSERT_EQ(f.hunting().areas.size(), 1u);
  VisitNextMech(f);
  ASSERT_EQ(f.hunting().GetMechArea(pirate), highArea);
  // The area leaves the list with its last building, but the pirate still shares ownership of it.
  // The object therefore lives on with a value of 0, which is how the next visit recognises that
  // it is time to choose again.
  Kill(depot);
  EXPECT_EQ(f.hunting().GetZoneArea(high->zone()), nullptr);
  EXPECT_TRUE(f.hunting().areas.empty());
  ASSERT_EQ(f.hunting().GetMechArea(pirate), highArea) << "still its area until its next visit";
  EXPECT_EQ(highArea->value(), 0.0f) << "read as spent";
  Building* next = f.Raise(corporation, Building::Type::Depot, low->zone());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, lowDepot) << "the pool hands the fallen depot out again";
  // The reused depot was counted in its first life too. If its handlers had been attached a second
  // time, the area would read 2.0 here.
  EXPECT_EQ(f.hunting().GetZoneArea(low->zone())->value(), 1.0f) << "counted once in its new life";
  VisitNextMech(f);
  EXPECT_EQ(f.hunting().GetMechArea(pirate), f.hunting().GetZoneArea(low->zone()));
  Kill(next);
  EXPECT_TRUE(f.hunting().areas.empty()) << "and taken off once";
}

// Slots, not mechs, are what the steps go through, so a pirate is visited once per maxSupply steps
// however few there are.
TEST(PiratesHunting, OneMechSlotInEverySecondStepOverMaxSupplySlots) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  Station* station = f.RaiseStation(0);
  f.pirates->maxSupply = 20;
  for (int i = 0; i < 3; ++i) f.SpawnPirate(station->GetSpawnPoint());
  int busy = 0;
  // Twenty steps make one full round of the 20 slots, and only the three filled ones return true.
  for (int step = 0; step < 20; ++step) busy += f.hunting().Step();
  EXPECT_EQ(busy, 3) << "17 of 20 steps idle";

  // With a cap of 0 there are no slots at all.
  f.pirates->maxSupply = 0;
  for (int step = 0; step < 20; ++step) EXPECT_FALSE(f.hunting().Step());
}

TEST(PiratesHunting, TargetsRankDronesThenMechsThenBuildingsDamagedOnesSooner) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  Faction* corporation = f.scenario->factions[0];
  ControlPoint* home = corporation->mainControlPoint();
  auto* refinery = dynamic_cast<Refinery*>(f.Raise(corporation, Building::Type::Refinery, home->zone()));
  ASSERT_NE(refinery, nullptr);
  // Buying and hunting are both stopped, so the steps below serve only to bring out the drone, and
  // no pirate changes the scene meanwhile.
  f.economy().Release();
  f.hunting().Release();
  Unit* drone = nullptr;
  // The drone appears some time after the refinery, so the units are searched after each step, for
  // at most 200 steps.
  for (int step = 0; step < 200 && !drone; ++step) {
    f.Steps(1);
    for (Unit* u : corporation->units())
      if (dynamic_cast<Drone*>(u)) drone = u;
  }
  ASSERT_NE(drone, nullptr) << "the refinery sends out its drone";
  // Guard, pirate and rocket mech all stand at the base, well within the search range of 8 used at
  // the end.
  Mech* guard = PiratesFixture::SpawnMech(corporation, home->position());
  Mech* pirate = f.SpawnPirate(home->position());
  Mech* rockets = corporation->constructor->ConstructMech(0, 2, home->position());  // hits aircraft only
  ASSERT_TRUE(guard && pirate && rockets);

  struct Case {
    const char* name;
    Mech* hunter;
    Unit* target;
    float priority;
  };
  // The kinds are a whole point apart. Zero means no target, which covers both an empty choice and
  // a weapon that cannot hit; for the latter a corporation's mech is the hunter, since only its
  // weapon matters.
  const Case healthy[] = {
      {"a drone", pirate, drone, 3.0f},
      {"a mech", pirate, guard, 2.0f},
      {"a building", pirate, refinery, 1.0f},
      {"nothing", pirate, nullptr, 0.0f},
      {"a weapon that cannot hit it", rockets, refinery, 0.0f},
  };
  for (const Case& c : healthy) EXPECT_EQ(f.hunting().GetAttackPriority(c.hunter, c.target), c.priority) << c.name;
  // Losing half its health lifts the building from 1.0 to 1.5, still below a healthy mech at 2.0.
  refinery->Hit(Damage(nullptr, refinery->health / 2));
  EXPECT_EQ(f.hunting().GetAttackPriority(pirate, refinery), 1.5f) << "half its health gone";

  // Around the base the drone wins; with the pirate already on the guard, the guard stays unless beaten.
  EXPECT_EQ(f.hunting().FindTarget(pirate, home->position(), 8), drone);
  // A hundred units away nothing is within 8, and the search returns null instead of the nearest
  // unit.
  EXPECT_EQ(f.hunting().FindTarget(pirate, home->position() + Vector3(100, 0, 0), 8), nullptr);
}

// The choice goes in three stages: a threatened station, then the fewest enemies in the area, and
// the value only between areas guarded alike.
TEST(PiratesHunting, AThreatenedStationComesFirstThenTheLeastGuardedAreaInValueOrder) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  Faction* corporation = f.scenario->factions[0];
  ControlPoint* high = PointOn(f, Map::HIGH_GROUND);
  ControlPoint* low = PointOn(f, Map::LOW_GROUND);
  f.Raise(corporation, Building::Type::Refinery, low->zone());  // 4.0
  f.Raise(corporation, Building::Type::Depot, high->zone());    // 0.5
  std::shared_ptr<Area> valuable = f.hunting().GetZoneArea(low->zone());
  std::shared_ptr<Area> poor = f.hunting().GetZoneArea(high->zone());
  Station* station = f.RaiseStation(0);
  Mech* pirate = f.SpawnPirate(station->GetSpawnPoint());

  EXPECT_EQ(f.hunting().FindArea(pirate), valuable) << "nobody guards either: the more valuable";
  // One guard against none is enough to turn the pirate from the area worth 4.0 to the one worth
  // 0.5.
  Mech* guard = PiratesFixture::SpawnMech(corporation, low->position());
  ASSERT_EQ(f.commander->GetEnemiesInRange(pirate, low->position(), valuable->range()), 1);
  EXPECT_EQ(f.hunting().FindArea(pirate), poor) << "the guarded one is passed over";

  // The defence module learns of enemies near a station only in its step, so one is needed before
  // each look at the areas.
  f.defence().Step();
  EXPECT_EQ(f.hunting().FindDefenceArea(), nullptr) << "no enemy near the station";
  // Moving the guard also leaves the rich area unguarded again, so the next choice shows a
  // threatened station at 1.0 winning over a free raid at 4.0.
  guard->goTransform().SetPosition(station->position() + Vector3(2, 0, 0));
  f.defence().Step();
  std::shared_ptr<Area> threatened = f.defence().GetArea(station);
  ASSERT_NE(threatened, nullptr);
  EXPECT_EQ(threatened->value(), 1.0f);
  EXPECT_EQ(f.hunting().FindArea(pirate), threatened);

  // A destroyed station's area is spent for whoever still holds it.
  Kill(station);
  // The area is still held here by its shared pointer, as a pirate would hold it, and reports zero
  // although the module has dropped it.
  EXPECT_EQ(threatened->value(), 0.0f);
  EXPECT_TRUE(f.defence().areas.empty());
  EXPECT_TRUE(f.commander->stations.empty());
}

// With the mode on, only the factions on the player's side are hunted. The bot stays an enemy and
// a target for fighting, but it gives no hunting area and its mechs are not tracked.
TEST(PiratesHunting, OnlyAlliesModeLeavesOtherFactionsEnemiesButUnhunted) {
  PiratesFixture::Options options = PiratesFixture::Demo(SEED);
  // Outside a demo the second faction is the player's, which makes it the ally; the bot keeps
  // index 0.
  options.config.demo = false;
  options.config.player = {2, 300, {}};
  options.config.enemies = {{0, 300, {}}};
  std::string error;
  // The shipped settings are loaded so that one flag can be changed; every other value stays as it
  // is in play.
  options.settings = PiratesFixture::DefaultSettings(&error);
  ASSERT_TRUE(options.settings) << error;
  options.settings->onlyAlliesMode = true;
  PiratesFixture f(options);
  ASSERT_NE(f.commander, nullptr);
  ASSERT_TRUE(f.commander->onlyAlliesMode);
  Faction* bot = f.scenario->factions[0];
  Faction* player = f.scenario->factions[1];
  ASSERT_FALSE(bot->ally());
  ASSERT_TRUE(player->ally());

  Building* botDepot = f.Raise(bot, Building::Type::Depot, bot->mainControlPoint()->zone());
  Mech* botMech = PiratesFixture::SpawnMech(bot, bot->mainControlPoint()->position());
  Building* playerDepot = f.Raise(player, Building::Type::Depot, player->mainControlPoint()->zone());
  Mech* playerMech = PiratesFixture::SpawnMech(player, player->mainControlPoint()->position());
  ASSERT_TRUE(botDepot && botMech && playerDepot && playerMech);

  EXPECT_TRUE(f.pirates->IsEnemy(bot));
  EXPECT_TRUE(bot->IsEnemy(f.pirates));
  // The general target list is kept apart from hunting, so the bot's depot is found in it even
  // though its zone has no area.
  const auto& targets = f.pirates->targets();
  EXPECT_NE(std::find(targets.begin(), targets.end(), botDepot), targets.end()) << "still a target";
  EXPECT_EQ(f.hunting().GetZoneArea(bot->mainControlPoint()->zone()), nullptr);
  EXPECT_EQ(std::find(f.commander->enemies.begin(), f.commander->enemies.end(), botMech), f.commander->enemies.end());

  EXPECT_NE(f.hunting().GetZoneArea(player->mainControlPoint()->zone()), nullptr);
  EXPECT_NE(std::find(f.commander->enemies.begin(), f.commander->enemies.end(), playerMech), f.commander->enemies.end());
  Kill(playerMech);
  EXPECT_TRUE(f.commander->enemies.empty()) << "a destroyed mech is no longer tracked";
  Mech* reused = PiratesFixture::SpawnMech(player, player->mainControlPoint()->position());
  // The pool hands the same body out again, and the list must hold it once, not twice, after its
  // second life begins.
  ASSERT_EQ(reused, playerMech);
  EXPECT_EQ(f.commander->enemies, std::vector<Mech*>{reused});
  Kill(reused);
  EXPECT_TRUE(f.commander->enemies.empty());
}

// Takes one pirate through its life: the walk to the raid, the attack, the answer to a hit, death,
// and a new start in the same body.
TEST(PiratesHunting, PiratesRaidTheirAreaAndAnswerHits) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  ControlPoint* low = PointOn(f, Map::LOW_GROUND);
  Building* depot = RaiseDepot(f, low);
  ASSERT_NE(depot, nullptr);
  f.economy().Release();  // only the mech placed here
  // No minerals are left either, so the pirate placed next stays the only one and every visit
  // below is a visit to it.
  f.pirates->SetResources(0);
  Mech* pirate = f.SpawnPirate(f.commander->spots[0]);
  ASSERT_FALSE(pirate->controller->enableDefence) << "the module answers hits, not the mech";

  // Walks there, then attacks what is there.
  for (int second = 0; second < 60 && pirate->controller->target() != depot; ++second) f.Steps(20);
  EXPECT_EQ(f.hunting().GetMechArea(pirate), f.hunting().GetZoneArea(low->zone()));
  EXPECT_EQ(pirate->controller->target(), depot);

  // Standing and firing, a badly hurt pirate answers a hit at its next visit
  // (with a chance of 1 - its health rate) by looking for a better place.
  f.hunting().Release();  // visited by hand from here on
  // True when the pirate has a target, stands still and is within its attack range, the state in
  // which a hit can make it look for another place.
  auto firing = [&] {
    Unit* t = pirate->controller->target();
    return t && !pirate->movement->isMoving() && Utils::IsRangeLow(t->position(), pirate->position(), pirate->attackRange());
  };
  // Visits and steps alternate: a visit gives the order, and the ten steps give the mech time to
  // carry it out.
  for (int visit = 0; visit < 60 && !firing(); ++visit) {
    VisitNextMech(f);
    f.Steps(10);
  }
  ASSERT_TRUE(firing());
  // At a health rate of 0.01 the chance to answer is 0.99, so a single visit is practically
  // certain to do it.
  pirate->SetHealthRate(0.01f);
  // The hit is so small that the pirate survives and only the count of hits goes up.
  pirate->Hit(Damage(depot, 0.01f));
  EXPECT_EQ(f.hunting().GetHits(pirate), 1);
  VisitNextMech(f);
  EXPECT_EQ(f.hunting().GetHits(pirate), 0) << "the hit was answered";

  Kill(pirate);
  // Death takes the pirate out of the module's list and drops its area, so nothing of the old life
  // is left for the body's next owner.
  EXPECT_TRUE(f.hunting().meshs.empty());
  EXPECT_EQ(f.hunting().GetMechArea(pirate), nullptr);

  // The same body from the pool is a new pirate, heard once.
  Mech* again = f.SpawnPirate(f.commander->spots[0]);
  ASSERT_EQ(again, pirate);
  ASSERT_EQ(f.hunting().meshs.size(), 1u);
  again->Hit(Damage(depot, 0.01f));
  // One hit counts as one. A second handler left on the reused body would make it 2.
  EXPECT_EQ(f.hunting().GetHits(again), 1);
}

// On a line running east the enemy stands at -6, the pirate at -4 and the depot at 0. The enemy's
// reach of 8 ends at +2, so on that line a point free of danger lies beyond the depot.
TEST(PiratesHunting, AnAttackPointKeepsTheTargetInRangeAndTheEnemiesOutOfReach) {
  PiratesFixture f(PiratesFixture::Demo(SEED));
  ASSERT_NE(f.commander, nullptr);
  Faction* corporation = f.scenario->factions[0];
  ControlPoint* low = PointOn(f, Map::LOW_GROUND);
  Building* depot = RaiseDepot(f, low);
  ASSERT_NE(depot, nullptr);
  const Vector3 east(1, 0, 0);
  Mech* pirate = f.SpawnPirate(depot->position() - east * 4);
  const float range = pirate->attackRange();
  // Rockets reach 8 but never hit the ground: a danger that shoots nobody here.
  Mech* enemy = corporation->constructor->ConstructMech(0, 2, pirate->position() - east * 2);
  // The enemy is 2 away with a reach of 8 and counts as a danger, though its weapon cannot hit the
  // pirate: the count goes by distance.
  ASSERT_EQ(f.hunting().GetDangersCount(pirate->position()), 1);

  Vector3 p = f.hunting().GetOptimalAttackPoint(pirate, depot);
  EXPECT_NE(p, pirate->position());
  // All three conditions must hold together: no danger, the depot still within the pirate's range,
  // and the enemy's reach left behind.
  EXPECT_EQ(f.hunting().GetDangersCount(p), 0);
  EXPECT_TRUE(Utils::IsRangeLow(p, depot->position(), range));
  EXPECT_TRUE(Utils::IsRangeHigh(p, enemy->position(), enemy->attackRange()));

  // With the enemy beside the target every point in range is in its reach: stay.
  enemy->goTransform().SetPosition(depot->position());
  // When no point in range is better, the pirate's own position comes back, so the caller has a
  // valid point and the mech does not wander.
  EXPECT_EQ(f.hunting().GetOptimalAttackPoint(pirate, depot), pirate->position());
}

}  // namespace
