/*
 * Puts crabs on small sand maps and checks where their homes lie, what wakes them and how they
 * walk. The base fixture gives the map its data and then lets the controller place creatures from
 * it, so settings such as area and spacing are made before that call. A second fixture adds a
 * scenario with two factions, cuts the crowd to one crab and fixes its timings, so that tests can
 * count battle steps. From there the crab sleeps, looks for a near unit, raises its animator's
 * move flag and follows a path once its clip allows it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/scenario/Scenario.h"
#include "content/environment/EnvironmentContent.h"
#include "engine/core/random.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "presentation/Creatures.h"

using engine::GameObject;
using engine::Vector3;

namespace {

/// A map of size cells, all sand but a border of water `shore` cells wide.
MapData SandMap(int size, int shore) {
  MapData d(size);
  // With size 12 and shore 1 the sand covers cells 1 to 10 both ways; the outer ring keeps the
  // tile a new MapData starts with.
  for (int x = shore; x < size - shore; ++x)
    for (int y = shore; y < size - shore; ++y) d.SetTile(x, y, Map::SAND);
  return d;
}

// The order of the members matters: world refers into battle, and map and controller are created
// in that world.
struct CreaturesFixture : ::testing::Test {
  BattleFixture battle;
  engine::World& world = battle.world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  CreaturesController* controller = world.CreateObject("Creatures")->AddComponent<CreaturesController>();

  void SetUp() override {
    ASSERT_TRUE(content::environment::Authored()) << content::environment::AuthoredError();
    controller->creaturePrefab = &content::environment::CrabTemplate();
  }
  // The map must hold its data before Init, which picks the homes from it.
  void Place(MapData data) {
    map->SetData(std::move(data));
    controller->Init(*map);
  }
  CrabCreatureView* Crab(size_t i) const { return controller->creatures[i]->GetComponent<CrabCreatureView>(); }
};

TEST_F(CreaturesFixture, HomesLieOnOpenSandAwayFromTheEdgeAndSpots) {
  MapData d = SandMap(24, 2);
  d.SetTile(12, 12, Map::PROPS);  // props break the open sand a creature needs
  d.spots = {{6, 18}};
  controller->area = 2;
  controller->minDistance = controller->maxDistance = 0;  // keep every candidate
  Place(d);
  ASSERT_FALSE(controller->creatures.empty());
  for (Creature* c : controller->creatures) {
    const Map::Point p = map->WorldToMapPoint(c->position());
    EXPECT_EQ(c->position().y, 0) << "placed without height";
    EXPECT_EQ(c->parent(), &controller->transform());
    // With an area of 2 the whole 5 x 5 square around a home has to be sand inside the map, not
    // just the home's own cell.
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        ASSERT_TRUE(d.Contains(p.x + dx, p.y + dy) && d.GetTile(p.x + dx, p.y + dy) == Map::SAND) << p.ToString();
    EXPECT_GE(Map::Point::SqrDistance(p, {6, 18}), 4) << p.ToString();
  }
  // Cells 4..19 both ways, less the 5 x 5 square around the props and the 9 cells nearer than 2 to the spot.
  EXPECT_EQ(controller->creatures.size(), 16u * 16u - 25u - 9u);
}

TEST_F(CreaturesFixture, HomesKeepTheirSpacingAndDrawOnlyFromTheVisualGenerator) {
  controller->area = 1;
  controller->minDistance = controller->maxDistance = 4;
  engine::Random::InitState(9);
  // Draws from a copy, so the shared generator stays where it was. If anything below took even one
  // number from it, its next value would differ from this one.
  const uint32_t expected = engine::RandomGenerator(engine::Random::Shared()).NextU32();
  Place(SandMap(30, 1));
  EXPECT_GT(controller->creatures.size(), 20u);
  for (size_t i = 0; i < controller->creatures.size(); ++i)
    for (size_t j = i + 1; j < controller->creatures.size(); ++j)
      ASSERT_GE((controller->creatures[i]->position() - controller->creatures[j]->position()).magnitude(), 4.0f);
  world.RunFrames(40);
  EXPECT_EQ(engine::Random::Shared().NextU32(), expected) << "placement, skins, ticks and sleep left the battle's generator alone";
  std::set<const engine::Mesh*> skins;
  for (size_t i = 0; i < controller->creatures.size(); ++i) skins.insert(Crab(i)->viewMeshFilter->sharedMesh.get());
  EXPECT_GT(skins.size(), 1u) << "skins are drawn";
  // Takes the crab's own skins out of the set of those in use; a mesh left over would have come
  // from elsewhere.
  for (const auto& skin : Crab(0)->skins) skins.erase(skin.get());
  EXPECT_TRUE(skins.empty()) << "and only from the crab's own";
}

TEST_F(CreaturesFixture, WithoutAScenarioCreaturesArePlacedButNeverWake) {
  controller->area = 1;
  Place(SandMap(12, 1));
  ASSERT_FALSE(controller->creatures.empty());
  Creature* c = controller->creatures[0];
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(c->basePosition, c->position());
  Faction* f = battle.MakeFaction("Ours", false);
  f->Init(nullptr, 100, true);
  battle.Spawn(battle.mech, f, c->position());  // a unit of the player's side right on it
  for (int i = 0; i < 200; ++i) battle.Step();
  EXPECT_EQ(c->position(), c->basePosition);
  EXPECT_FALSE(Crab(0)->crabAnimator->GetBool(CrabCreatureView::MOVE));
}

struct AwakeFixture : CreaturesFixture {
  Scenario* scenario = world.CreateObject("Scenario")->AddComponent<Scenario>();
  Faction* ours = battle.MakeFaction("Ours", false);
  Faction* theirs = battle.MakeFaction("Theirs", false);
  Creature* creature = nullptr;
  CrabCreatureView* view = nullptr;

  void SetUp() override {
    CreaturesFixture::SetUp();
    ours->Init(nullptr, 100, true);
    controller->area = 1;
    // The spacing is far wider than the 12-cell map, so a second home cannot fit.
    controller->minDistance = controller->maxDistance = 100;  // one crab
    Place(SandMap(12, 1));
    // As in a battle: the map, with its creatures, is set up before the scenario makes the factions.
    scenario->factions = {theirs, ours};
    ASSERT_EQ(controller->creatures.size(), 1u);
    creature = controller->creatures[0];
    view = Crab(0);
    // Equal ends leave nothing to chance: each sleep lasts 1 and each walk is drawn at distance 2.
    // The running timer is then set by hand, since placement came before these settings.
    creature->sleepTime = {1, 1};
    creature->activeDistance = {2, 2};
    creature->sleepTimer = 1;
  }
  // Returns the number of the first step after which the move flag is on, counting from 1, or -1
  // if it stays off. The steps are really played, so a call that gives -1 has still used up sleep
  // time.
  int StepsUntilItWalks(int most) {
    for (int i = 1; i <= most; ++i) {
      battle.Step();
      if (view->crabAnimator->GetBool(CrabCreatureView::MOVE)) return i;
    }
    return -1;
  }
};

TEST_F(AwakeFixture, OnlyAUnitOfThePlayersSideCloseByWakesIt) {
  EXPECT_TRUE(creature->enabled());
  Unit* near = battle.Spawn(battle.mech, theirs, creature->position() + Vector3{1, 0, 0});
  EXPECT_EQ(StepsUntilItWalks(60), -1) << "an enemy of the player's side leaves it asleep";
  Unit* far = battle.Spawn(battle.mech, ours, creature->position() + Vector3{creature->activeRange, 0, 0});
  EXPECT_EQ(StepsUntilItWalks(60), -1) << "at exactly its active range a unit is not near";
  (void)near;
  far->SetPosition(creature->position() + Vector3{creature->activeRange - 0.1f, 0, 0});
  // Awake, it looks every 20th step.
  const int steps = StepsUntilItWalks(Creature::DELAY);
  EXPECT_GT(steps, 0);
  EXPECT_NEAR(creature->sleepTimer, 1, 1e-6f) << "it sleeps again as it sets off";
}

TEST_F(AwakeFixture, AUnitThatLeavesWhileItSleepsLeavesItWhereItIs) {
  Unit* passing = battle.Spawn(battle.mech, ours, creature->position());
  battle.Step();  // it sleeps on: nobody is looked for yet
  passing->SetPosition(creature->position() + Vector3{20, 0, 0});
  EXPECT_EQ(StepsUntilItWalks(3 * Creature::DELAY), -1);
  EXPECT_EQ(creature->position(), creature->basePosition);
}

TEST_F(AwakeFixture, AWalkStartsOnlyOnceTheClipSaysReadyAndEndsAroundHome) {
  battle.Spawn(battle.mech, ours, creature->position());
  view->crabAnimator->speed = 0;  // the clip held at its start: the crab never rises
  ASSERT_GT(StepsUntilItWalks(2 * Creature::DELAY + 20), 0);
  const Vector3 home = creature->basePosition;
  EXPECT_LE((view->path.endPoint - home).magnitude(), 2 + 1e-4f) << "within the drawn distance of home";
  EXPECT_GT(view->time, 0);
  // The path is already chosen, yet these steps must not move the body while the clip stands
  // still.
  for (int i = 0; i < 8; ++i) battle.Step();
  EXPECT_FALSE(view->isReadyToMove);
  EXPECT_TRUE(view->crabAnimator->GetBool(CrabCreatureView::MOVE)) << "the flag is on, the body waits for its clip";
  EXPECT_EQ(creature->position(), home);
  view->crabAnimator->speed = 1;
  bool moved = false;
  // The loop ends as soon as the flag drops, or after 60 steps if it never does, so a walk that
  // hangs fails the test below and does not block it.
  for (int i = 0; i < 60 && view->crabAnimator->GetBool(CrabCreatureView::MOVE); ++i) {
    battle.Step();
    moved = moved || creature->position() != home;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(view->crabAnimator->GetBool(CrabCreatureView::MOVE)) << "stopped at the end of its path";
  // The ready mark has to be cleared with the flag, or the next walk would start without waiting
  // for its clip.
  EXPECT_FALSE(view->isReadyToMove);
  EXPECT_NEAR((creature->position() - view->path.endPoint).magnitude(), 0, 1e-3f);
}

TEST_F(AwakeFixture, AWalkThatCannotGoAnywhereStopsAtOnce) {
  struct Case {
    const char* what;
    Vector3 offset;
    float speed;
  } cases[] = {
      {"a walk of length 0", {0, 0, 0}, 1},
      {"a speed of 0", {1, 0, 0}, 0},
      {"a negative speed", {1, 0, 0}, -1},
  };
  // The cases share one crab. None of them may move it, so each starts from home again.
  for (const Case& c : cases) {
    view->speed = c.speed;
    view->MoveTo(creature->position() + c.offset);
    EXPECT_FALSE(view->crabAnimator->GetBool(CrabCreatureView::MOVE)) << c.what;
    EXPECT_EQ(view->timer, 0) << c.what;
    // Gives the clip's signal by hand, to show that even then a refused walk goes nowhere.
    view->ReadyToMove();
    for (int i = 0; i < 4; ++i) battle.Step();
    const Vector3 p = creature->position();
    // A zero length or speed can turn a division into NaN or infinity, which would then spread
    // into the position.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << c.what;
    EXPECT_EQ(p, creature->basePosition) << c.what;
  }
}

}  // namespace
