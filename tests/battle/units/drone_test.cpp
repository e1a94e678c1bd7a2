// The refinery's mining drone: where it mines, how long each stop lasts, what it
// carries home, and whole trips on a generated battlefield.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Drone.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionController.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "battle/scenario/Scenario.h"
#include "battle/units/UnitPresentation.h"
#include "battle/battle_fixture.h"
#include "content/battle/MapTemplates.h"
#include "content/content_paths.h"
#include "content/units/unit_templates.h"
#include "engine/nav/navigation.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarController.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

using engine::Vector3;
using State = Drone::State;

namespace {

/// A 24 x 24 low-ground map in three zones: a base (x < 12) with a control
/// point at (6, 12), an expansion (x >= 12, y < 12) whose point has no fields,
/// and open ground (x >= 12, y >= 12) without a point.
class DroneTest : public ::testing::Test, public BattleFixture {
 protected:
  static constexpr float STEP = 0.0625f;  // exact in binary; one physics step per frame

  DroneTest() : nav(world) {
    world.fixedDeltaTime = STEP;
    engine::Random::InitState(5);
    house.health = 500;
  }

  void MakeMap(const std::vector<Map::Point>& fields, int resources = 1000, int minExtract = 3) {
    MapData record(24);
    for (int x = 0; x < 24; ++x)
      for (int y = 0; y < 24; ++y) {
        record.SetTile(x, y, Map::LOW_GROUND);
        record.SetZone(x, y, x < 12 ? 1 : (y < 12 ? 2 : 3));
      }
    Map::Area base;
    base.zone = 1;
    base.center = {6, 12};
    base.minerals = fields;
    Map::Area expansion;
    expansion.zone = 2;
    expansion.center = {18, 6};
    record.mainAreas = {base};
    record.expandAreas = {expansion};
    map = world.CreateObject("Map")->AddComponent<Map>();
    map->controlPointTemplate = &pointTemplate;
    map->Init(record, 0);
    for (ControlPoint* p : map->controlPoints)
      for (MineralPoint* field : p->mineralsPoints()) field->Init(resources, minExtract);
    faction = MakeFaction("Miners");
  }

  /// A refinery whose drone comes out of the dock 2 units along +z.
  Refinery* MakeRefinery(Map::Point cell) {
    return Spawn<Refinery>(refineryTemplate, faction, map->MapToWorldPoint(cell, true));
  }

  Drone* WaitForDrone(Refinery* r) {
    for (int i = 0; i < 100 && !r->drone(); ++i) Step();
    return dynamic_cast<Drone*>(r->drone());
  }

  /// Steps until the drone's state is s; how many steps it took, or -1 after limit.
  int StepUntil(Drone* d, State s, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (d->state() == s) return i;
      Step();
    }
    return d->state() == s ? limit : -1;
  }

  /// Steps while the drone stays in s; how many of those steps were acting ones.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  static float Flat(Vector3 a, Vector3 b) { return engine::Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

  int ActingStepsIn(Drone* d, State s) {
    int acts = 0;
    for (int i = 0; i < 2000 && d->state() == s; ++i) {
      if (d->currentTick() % Drone::DELAY == 0) ++acts;
      Step();
    }
    return acts;
  }

  engine::Navigation nav;
  Map* map = nullptr;
  Faction* faction = nullptr;
  BuildingTechnology house;
  /// One crystal at the field's centre; the drone stands 1.5 in front, toward the point.
  engine::Template fieldTemplate{"Field", [](engine::GameObject& g) {
    auto* m = g.AddComponent<MineralPoint>();
    MineralPoint::Crystal c;
    c.transform = &engine::GameObject::Create("Crystal", &g.transform())->transform();
    c.spot = {0, 0, 1.5f};
    c.pivot = {0, 0.3f, 0.2f};
    m->crystals.push_back(c);
  }};
  engine::Template pointTemplate{"Point", [this](engine::GameObject& g) {
    g.AddComponent<ControlPoint>()->mineralPointTemplate = &fieldTemplate;
  }};
  float miningTime = 1.0f, uploadingTime = 0.5f;
  engine::Template droneTemplate{"MiningDrone", [this](engine::GameObject& g) {
    auto* d = g.AddComponent<Drone>();
    d->health = 20;
    d->speed = 4;
    d->miningTime = miningTime;
    d->uploadingTime = uploadingTime;
    d->mineralsCapacity = 8;
    d->movement = g.AddComponent<Movement>();
    d->movement->stoppingDistance = 0.1f;
  }};
  engine::Template refineryTemplate{"Refinery", [this](engine::GameObject& g) {
    auto* r = g.AddComponent<Refinery>();
    r->technology = &house;
    r->dronePrefab = &droneTemplate;
    r->respawnTime = 2;
    r->dockPoint = {0, 0, 2};
  }};
};

TEST_F(DroneTest, BornWhereNoControlPointHasMineralFieldsItIsDisabledAndNeverMoves) {
  MakeMap({{6, 20}});
  struct Case {
    const char* where;
    Map::Point cell;
  } cases[] = {{"an expansion without fields", {18, 4}}, {"open ground without a control point", {18, 16}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Refinery* r = MakeRefinery(c.cell);
    Drone* d = WaitForDrone(r);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state(), State::Disable);
    EXPECT_EQ(d->mineralPoint(), nullptr);
    const Vector3 born = d->position();
    const int before = faction->resources();
    Frames(200);
    EXPECT_EQ(d->state(), State::Disable);
    EXPECT_EQ(d->position(), born);
    EXPECT_EQ(d->movement->state(), Movement::State::Staying);
    EXPECT_EQ(faction->resources(), before);
    EXPECT_TRUE(d->initiated());
  }
}

struct Tie {
  const char* name;
  std::vector<Map::Point> fields;
  /// The drone is placed by hand at (6, y, z), between fields at (6, 20) and (6, 4).
  float droneZ;
  size_t chosen;
};

void PrintTo(const Tie& tie, std::ostream* os) { *os << tie.name; }

class DroneFieldTest : public DroneTest, public ::testing::WithParamInterface<Tie> {};

TEST_P(DroneFieldTest, OfTwoFieldsItTakesTheNearestAndOnEqualDistancesTheOneListedFirst) {
  const Tie& c = GetParam();
  MakeMap(c.fields);
  Refinery* r = MakeRefinery({3, 12});
  Vector3 at = map->MapToWorldPoint(6, 12, true);
  at.z = c.droneZ;
  Drone* d = Unit::Instantiate<Drone>(droneTemplate, at, engine::Quaternion::identity());
  d->Init(r);
  const auto& listed = map->GetControlPoint(at)->mineralsPoints();
  ASSERT_EQ(listed.size(), 2u);
  ASSERT_EQ(listed[0]->position().z, static_cast<float>(c.fields[0].y));
  EXPECT_EQ(d->mineralPoint(), listed[c.chosen]);
  EXPECT_EQ(d->state(), State::None);
  // It sets off for a spot of that field on its first acting step.
  EXPECT_GE(StepUntil(d, State::Follow, Drone::DELAY), 0);
  EXPECT_EQ(d->miningSpot().position, listed[c.chosen]->crystals[0].GetMiningPosition());
  EXPECT_EQ(d->movement->destination(), map->GetNavMeshPoint(d->miningSpot().position, Movement::GROUND_AREA_MASK, 1));
}

INSTANTIATE_TEST_SUITE_P(Ties, DroneFieldTest,
                         ::testing::Values(Tie{"NorthListedFirst", {{6, 20}, {6, 4}}, 12, 0},
                                           Tie{"SouthListedFirst", {{6, 4}, {6, 20}}, 12, 0},
                                           Tie{"SecondListedNearer", {{6, 4}, {6, 20}}, 12.5f, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DroneTest, ADroneAlreadyStandingOnItsSpotStartsMiningThere) {
  // The movement does not set off for where the drone already is, and so never
  // reports an arrival: the drone must not wait for one.
  MakeMap({{6, 20}});
  Refinery* r = MakeRefinery({3, 12});
  const Vector3 spot = map->controlPoints[0]->mineralsPoints()[0]->crystals[0].GetMiningPosition();
  Drone* d = Unit::Instantiate<Drone>(droneTemplate, spot, engine::Quaternion::identity());
  d->Init(r);
  // Mining from its first acting step, without a step of travel.
  ASSERT_GE(StepUntil(d, State::Mining, Drone::DELAY), 0);
  EXPECT_EQ(d->timer(), d->miningTime);
  ASSERT_GE(StepUntil(d, State::Uploading), 0);
  EXPECT_EQ(d->minerals(), 8);
}

struct Timing {
  float seconds;
  int actingSteps;
};

void PrintTo(const Timing& timing, std::ostream* os) {
  *os << timing.seconds << " s in " << timing.actingSteps << " acting steps";
}

class DroneTimingTest : public DroneTest, public ::testing::WithParamInterface<std::pair<Timing, Timing>> {};

// Five steps of 0.0625 s make 0.3125 s per acting step; the stop ends on the
// first acting step whose counted time reaches the authored one.
TEST_P(DroneTimingTest, MiningAndUnloadingLastTheirTimeInBlocksOfFiveSteps) {
  const auto [mining, uploading] = GetParam();
  miningTime = mining.seconds;
  uploadingTime = uploading.seconds;
  MakeMap({{6, 20}});
  Drone* d = WaitForDrone(MakeRefinery({6, 15}));
  ASSERT_NE(d, nullptr);
  ASSERT_GE(StepUntil(d, State::Mining), 0);
  EXPECT_EQ(d->timer(), mining.seconds);
  EXPECT_EQ(d->movement->state(), Movement::State::Staying);
  EXPECT_EQ(ActingStepsIn(d, State::Mining), mining.actingSteps);
  EXPECT_EQ(d->state(), State::Return);
  EXPECT_FLOAT_EQ(d->timer(), mining.seconds - static_cast<float>(mining.actingSteps) * 5 * STEP);
  EXPECT_EQ(d->minerals(), 8);
  ASSERT_GE(StepUntil(d, State::Uploading), 0);
  EXPECT_EQ(d->timer(), uploading.seconds);
  const int before = faction->resources();
  EXPECT_EQ(ActingStepsIn(d, State::Uploading), uploading.actingSteps);
  EXPECT_EQ(d->state(), State::None);
  EXPECT_EQ(faction->resources(), before + 8);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DroneTimingTest,
                         ::testing::Values(std::pair{Timing{1.0f, 4}, Timing{0.5f, 2}},
                                           // Exactly two and three blocks: the last one reaches it.
                                           std::pair{Timing{0.625f, 2}, Timing{0.9375f, 3}},
                                           // Less than one block, and nothing at all: one acting step.
                                           std::pair{Timing{0.05f, 1}, Timing{0.0f, 1}}));

TEST_F(DroneTest, ItKeepsTheLastTripsLoadAfterUnloadingUntilTheNextExtraction) {
  // One crystal of 12: a full load of 8, then what an exhausted crystal yields (3).
  MakeMap({{6, 20}}, 12, 3);
  Refinery* r = MakeRefinery({6, 15});
  Drone* d = WaitForDrone(r);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->minerals(), 0);
  ASSERT_GE(StepUntil(d, State::Return), 0);
  EXPECT_EQ(d->minerals(), 8);
  ASSERT_GE(StepUntil(d, State::None), 0);
  EXPECT_EQ(faction->resources(), 108);
  EXPECT_EQ(faction->statictics->minerals(), 8);
  // Through the whole next approach and mining, the old load stays.
  for (State s : {State::Follow, State::Mining}) {
    ASSERT_GE(StepUntil(d, s), 0);
    EXPECT_EQ(d->minerals(), 8);
  }
  ASSERT_GE(StepUntil(d, State::Return), 0);
  EXPECT_EQ(d->minerals(), 3);
  ASSERT_GE(StepUntil(d, State::None), 0);
  EXPECT_EQ(d->minerals(), 3);
  EXPECT_EQ(faction->resources(), 111);
  EXPECT_EQ(map->controlPoints[0]->mineralsPoints()[0]->GetResourcesCount(), 0);
}

TEST_F(DroneTest, ItTurnsToFaceTheCrystalWhileMiningAndTravelsWithItsPriorities) {
  MakeMap({{6, 20}});
  Refinery* r = MakeRefinery({6, 15});
  Drone* d = WaitForDrone(r);
  ASSERT_NE(d, nullptr);
  ASSERT_GE(StepUntil(d, State::Follow), 0);
  EXPECT_EQ(d->movement->avoidancePriority(), d->followPriority);
  EXPECT_EQ(d->movement->state(), Movement::State::Moving);
  ASSERT_GE(StepUntil(d, State::Mining), 0);
  EXPECT_EQ(d->movement->avoidancePriority(), d->miningPriority);
  // Turned away from the crystal, it comes round within the mining time.
  d->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  Frames(8);
  const Vector3 p = d->miningSpot().point;
  const Vector3 look{p.x - d->position().x, 0, p.z - d->position().z};
  EXPECT_LE(engine::Quaternion::Angle(d->rotation(), engine::Quaternion::LookRotation(look)), Drone::MIN_MINNING_ANGLE);
  ASSERT_GE(StepUntil(d, State::Return), 0);
  EXPECT_EQ(d->movement->avoidancePriority(), d->returnPriority);
  ASSERT_GE(StepUntil(d, State::Uploading), 0);
  EXPECT_EQ(d->movement->avoidancePriority(), d->uploadingPriority);
  // It unloads at the refinery's edge.
  EXPECT_NEAR(Flat(d->position(), r->position()), r->bound, 0.2f);
}

/// A drone view and a status bar that only note what they are told.
struct NoteView : engine::Component, DroneModelView {
  std::vector<std::string>* log = nullptr;
  Vector3 minedPoint;
  void Note(const std::string& entry) {
    // Mining is told every frame: one entry per run of it.
    if (log && (log->empty() || log->back() != entry)) log->push_back(entry);
  }
  void Init(int colorScheme) override { Note("Init " + std::to_string(colorScheme)); }
  void SetVisible(bool value) override { Note(value ? "Shown" : "Hidden"); }
  void Loaded() override { Note("Loaded"); }
  void Release() override { Note("Release"); }
  void Mining(Vector3 point) override {
    minedPoint = point;
    Note("Mining");
  }
};

struct NoteBar : engine::Component, UnitStatusBarView {
  Vector3 pivot;
  float status = -1, mark = 0;
  bool shown = false;
  int inits = 0;
  void Init(Vector3 p) override {
    pivot = p;
    ++inits;
  }
  void Init(Vector3, float) override { ADD_FAILURE() << "the drone's bar has no selection frame"; }
  void SetStatus(float rate) override { status = rate; }
  void SetVisible(bool value) override { shown = value; }
  void SetSelected(bool) override {}
  void Mark(float time) override { mark = time; }
};

class DronePresentationTest : public DroneTest {
 protected:
  DronePresentationTest() {
    refineryTemplate.build = [this](engine::GameObject& g) {
      auto* r = g.AddComponent<Refinery>();
      r->technology = &house;
      r->dronePrefab = &lookedDrone;
      r->respawnTime = 1;
      r->dockPoint = {0, 0, 2};
    };
  }
  std::vector<std::string> log;
  int bars = 0;
  engine::Template barTemplate{"Bar", [this](engine::GameObject& g) {
    g.AddComponent<NoteBar>();
    ++bars;
  }};
  engine::Template lookedDrone{"LookedDrone", [this](engine::GameObject& g) {
    droneTemplate.build(g);
    auto* d = g.GetComponent<Drone>();
    auto* v = g.AddComponent<NoteView>();
    v->log = &log;
    d->view = v;
    d->statusBarPrefab = &barTemplate;
    d->statusBarOffset = {0, 1.5f, 0};
  }};
};

TEST_F(DronePresentationTest, TheViewCarriesTheLoadHomeAndLasersOnlyWhileFacingTheCrystal) {
  MakeMap({{6, 20}});
  faction->id = 2;
  Refinery* r = MakeRefinery({6, 15});
  Drone* d = WaitForDrone(r);
  ASSERT_NE(d, nullptr);
  auto* bar = dynamic_cast<NoteBar*>(d->statusBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->pivot, Vector3(0, 1.5f, 0));
  EXPECT_TRUE(bar->shown);
  EXPECT_EQ(bar->status, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Init 2", "Shown"}));
  ASSERT_GE(StepUntil(d, State::Mining), 0);
  // Turned away: no laser until it faces the crystal again.
  d->SetRotation(engine::Quaternion::Euler(0, 120, 0));
  log.clear();
  ASSERT_GE(StepUntil(d, State::None), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Release", "Mining", "Loaded", "Release"}));
  EXPECT_EQ(static_cast<NoteView*>(d->view)->minedPoint, d->miningSpot().point);

  d->Hit({nullptr, 5});
  EXPECT_FLOAT_EQ(bar->status, 0.75f);
  d->Mark(2);
  EXPECT_EQ(bar->mark, 2.0f);
  // The bar is made once per drone: the replacement out of the pool keeps it.
  d->Explose();
  Drone* again = WaitForDrone(r);
  ASSERT_EQ(again, d);
  EXPECT_EQ(again->statusBar(), bar);
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(bar->inits, 2);
  EXPECT_EQ(bar->status, 1.0f);
}

// --- a generated battlefield -------------------------------------------------

struct Battlefield {
  engine::World world;
  engine::Navigation nav{world};
  Map* map = nullptr;
  Scenario* scenario = nullptr;
  bool ready = false;

  Battlefield(int size, uint32_t seed) {
    engine::Random::InitState(seed);
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
    map = world.CreateObject("Map")->AddComponent<Map>();
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    map->controlPointTemplate = &content::ControlPointTemplate();
    auto sets = content::LoadMapSets();
    if (!sets) return;
    map->mapConfigsManager = *sets;
    map->Init(size, 2, 0, [this] { ready = true; });
    for (ControlPoint* p : map->controlPoints)
      for (MineralPoint* field : p->mineralsPoints()) field->Init(1500, MineralPoint::MIN_EXTRACT_VALUE);
    scenario = world.CreateObject("Scenario")->AddComponent<Scenario>();
    scenario->map = map;
  }
};

/// Frames while cond holds, at most limit seconds; the seconds it ran.
float StepWhile(Battlefield& b, const std::function<bool()>& cond, float limit) {
  float ran = 0;
  while (cond() && ran < limit) {
    b.world.Frame();
    ran += b.world.headlessFrameTime;
  }
  return ran;
}

class DroneOnAGeneratedMap : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

// The faction is a bot's (not allied): its drone is hidden in the fog, and
// works all the same.
TEST_P(DroneOnAGeneratedMap, ItsTripsRaiseTheIncomeTripByTripAndALostDroneIsReplaced) {
  auto [size, seed] = GetParam();
  Battlefield b(size, seed);
  ASSERT_TRUE(b.ready);
  auto technologies = content::LoadTechnologies();
  ASSERT_TRUE(technologies);
  auto templates = content::UnitTemplates::Make(technologies->factions().front());
  ASSERT_TRUE(templates);

  ControlPoint* base = b.map->controlPoints[0];
  engine::GameObject* fo = b.world.CreateObject("Miners");
  Faction* faction = fo->AddComponent<Faction>();
  faction->statictics = fo->AddComponent<FactionStatictics>();
  faction->Init(base, 100, false);
  auto* controller = b.world.CreateObject("Controller")->AddComponent<FactionController>();
  controller->Init(b.scenario, faction, {});
  Vector3 location;
  ASSERT_TRUE(controller->GetOptimalRefineryLocation(*base, location));
  const engine::Template& refineryTemplate = templates->buildings[static_cast<size_t>(Building::Type::Refinery)];
  Refinery* refinery = Unit::Instantiate<Refinery>(refineryTemplate, location, engine::Quaternion::identity());
  refinery->Init(faction);

  std::vector<int> income;
  faction->onResourcesAdded.Add([&](int value) { income.push_back(value); });
  std::vector<float> tripTimes;
  const float dt = b.world.headlessFrameTime;
  float clock = 0, lastUnload = 0;
  Drone* first = nullptr;
  const int frames = static_cast<int>(120 / dt);
  for (int i = 0; i < frames && income.size() < 4; ++i) {
    b.world.Frame();
    clock += dt;
    if (!first && refinery->drone()) first = dynamic_cast<Drone*>(refinery->drone());
    if (income.size() > tripTimes.size()) {
      tripTimes.push_back(clock - lastUnload);
      lastUnload = clock;
    }
  }
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(income.size(), 4u) << "trips in 120 s";
  EXPECT_NE(first->mineralPoint(), nullptr);
  EXPECT_EQ(first->mineralPoint(), first->FindMineralPoint());
  EXPECT_FALSE(first->visible());
  EXPECT_TRUE(first->disable);
  EXPECT_EQ(first->observer->mode(), FogOfWarObserver::Mode::Listener);
  for (size_t i = 0; i < income.size(); ++i) {
    EXPECT_EQ(income[i], first->mineralsCapacity) << "trip " << i;
    EXPECT_EQ(faction->statictics->minerals(), 4 * first->mineralsCapacity);
  }
  EXPECT_EQ(faction->resources(), 100 + 4 * first->mineralsCapacity);
  // Every trip after the first (which starts at the refinery's dock) takes the same
  // path; a good game wants one in 10 to 15 s.
  for (size_t i = 1; i < tripTimes.size(); ++i) {
    EXPECT_GT(tripTimes[i], 10.0f) << "trip " << i;
    EXPECT_LT(tripTimes[i], 15.0f) << "trip " << i;
  }
  std::printf("size %d seed %u: trips of %.1f %.1f %.1f %.1f s, %d minerals each\n", size, seed, tripTimes[0],
              tripTimes[1], tripTimes[2], tripTimes[3], first->mineralsCapacity);

  // Shot down on its way: the refinery sends a new drone after its respawn time.
  StepWhile(b, [&] { return first->state() != Drone::State::Follow; }, 30);
  first->Hit({nullptr, 1e6f});
  EXPECT_EQ(refinery->drone(), nullptr);
  EXPECT_FALSE(first->initiated());
  // Off the navigation mesh while it waits in the pool.
  EXPECT_FALSE(first->movement->agent()->enabled());
  EXPECT_EQ(first->observer->mode(), FogOfWarObserver::Mode::None);
  const float respawn = refinery->respawnTime;
  float waited = StepWhile(b, [&] { return refinery->drone() == nullptr; }, respawn + 2);
  EXPECT_NEAR(waited, respawn, 2 * b.world.fixedDeltaTime + dt);
  auto* second = dynamic_cast<Drone*>(refinery->drone());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->minerals(), 0);
  EXPECT_NE(second->mineralPoint(), nullptr);
  const size_t trips = income.size();
  StepWhile(b, [&] { return income.size() == trips; }, 30);
  EXPECT_EQ(income.size(), trips + 1);
  EXPECT_EQ(faction->resources(), 100 + 5 * first->mineralsCapacity);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, DroneOnAGeneratedMap,
                         ::testing::Combine(::testing::Values(0, 2), ::testing::Values(3u, 42u)));

}  // namespace
