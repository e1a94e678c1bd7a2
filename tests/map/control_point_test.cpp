// Capture of control points: challengers, resistance, the building lock, the
// power curve and recovery, and what the point shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/faction/Faction.h"
#include "battle/scenario/Scenario.h"
#include "battle/units/Unit.h"
#include "engine/core/world.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/ControlPointView.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

using engine::Color;
using engine::Vector3;

namespace {

// Plays the capture of a control point frame by frame and compares power, challenger and owner
// with values worked out by hand. The fixture builds one point whose view writes into probes
// instead of real renderers, so tests can read the ring and beacon directly. Factions come first,
// then StartCounting() lines up the unit count, then crowds are placed and frames run. Later tests
// turn to the view, the fog and the point's own set-up, and the last builds a whole map from a
// record without the fixture.
struct RingProbe : ControlPointView::Ring {
  float progress = -1;
  Color color;
  bool shown = false;
  void SetProgress(float value) override { progress = value; }
  void SetColor(Color c) override { color = c; }
  void SetShow(bool value) override { shown = value; }
};

// Keeps just the material name, which is enough to tell which colour scheme was applied last.
struct BeaconProbe : ControlPointView::Beacon {
  std::string material;
  void SetMaterial(const ControlPointView::ColorScheme& scheme) override { material = scheme.material; }
};

const Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0};

class ControlPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Matches the frame length that Frame() passes, so the sums in the tests can count 0.05
    // seconds for each frame.
    world.fixedDeltaTime = 0.05f;
    point = world.CreateObject("point")->AddComponent<ControlPoint>();
    view = point->gameObject().AddComponent<ControlPointView>();
    view->progressBar = &ring;
    view->beaconRenderer = &beacon;
    view->defaultColorScheme = {Color::white(), "neutral"};
    // The position in this list is the faction id: the first faction a test makes gets id 0 and
    // shows red, the second blue, the third green.
    view->colorSchemes = {{kRed, "red"}, {kBlue, "blue"}, {kGreen, "green"}};
    point->view = view;
    // Power per second equals the unit balance.
    point->maxOccupants = 20;
    // The curve is read at the balance divided by maxOccupants. Three units give 3 / 20 = 0.15,
    // the line turns that into 3 per second, and a frame of 0.05 takes 0.15 off the power.
    point->occupantsForceCurve = engine::AnimationCurve::Linear(0, 0, 1, 20);
    point->SetFaction(nullptr);
  }

  Faction* MakeFaction(const std::string& name, bool invader) {
    Faction* f = world.CreateObject(name)->AddComponent<Faction>();
    // Taken before the push below, so the id equals the faction's index in the point's list.
    f->id = static_cast<int>(point->factions.size());
    f->invader = invader;
    f->Init(nullptr, 0, false);
    point->factions.push_back(f);
    return f;
  }
  // Enmity is entered on both sides, so it does not matter which of the two becomes the challenger
  // and which one resists.
  static void Enemies(Faction* a, Faction* b) {
    a->AddEnemy(b);
    b->AddEnemy(a);
  }
  /// n units of the faction at distance from the point.
  void Crowd(Faction* f, int n, float distance = 1) {
    for (int i = 0; i < n; ++i) {
      Unit* u = world.CreateObject("unit")->AddComponent<Unit>();
      u->SetPosition({distance, 0, 0});
      u->Init(f);
    }
  }
  /// Runs the first frame (the point picks its random tick), then lines the next count up.
  void StartCounting() {
    // The order matters: a tick set before the first frame would be overwritten by the random
    // pick. Units placed after this call are counted in the very next frame, which the tests rely
    // on.
    Frame();
    point->SetTick(0);
  }
  void Frame() { world.Frame(0.05f); }
  /// Frames until pred holds, at most max; how many ran, or -1.
  template <class F>
  int FramesUntil(F pred, int max = 200) {
    // The predicate is tested after a frame has run, so the result is at least 1 even if the
    // condition held beforehand.
    for (int i = 1; i <= max; ++i) {
      Frame();
      if (pred()) return i;
    }
    return -1;
  }

  engine::World world;
  ControlPoint* point = nullptr;
  ControlPointView* view = nullptr;
  RingProbe ring;
  BeaconProbe beacon;
};

TEST_F(ControlPointTest, AnInvaderAloneOnANeutralPointTakesItWhenPowerRunsOut) {
  Faction* a = MakeFaction("A", true);
  StartCounting();
  Crowd(a, 3);
  Crowd(a, 2, 5);  // on the range's edge: not counted
  std::vector<Faction*> owners;
  // Each change of owner is recorded, so comparing the whole list with {a} below also proves that
  // the event fired just once.
  point->onFactionUpdated.Add([&](ControlPoint* p, Faction* f) {
    EXPECT_EQ(p, point);
    owners.push_back(f);
  });
  Frame();
  EXPECT_EQ(point->challenger(), a);
  EXPECT_EQ(point->occupants(), 3);
  EXPECT_TRUE(point->isSieged());
  EXPECT_EQ(ring.color, kRed);
  EXPECT_NEAR(point->power(), 1 - 3 * 0.05f, 1e-5f);
  EXPECT_TRUE(ring.shown);

  // One frame has already run and left 0.85. Five more leave 0.10 and the sixth goes below zero,
  // which hands the point over and resets the power to 1.
  EXPECT_EQ(FramesUntil([&] { return point->faction() == a; }), 6);  // 7 frames of 0.15
  EXPECT_EQ(owners, std::vector<Faction*>{a});
  EXPECT_EQ(point->power(), 1);
  EXPECT_EQ(point->challenger(), nullptr);
  EXPECT_FALSE(ring.shown);
  EXPECT_EQ(beacon.material, "red");
  EXPECT_EQ(a->controlPoints(), std::vector<ControlPoint*>{point});
  // Nobody challenges the new owner.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(point->challenger(), nullptr);
}

TEST_F(ControlPointTest, OnANeutralPointAnEqualEnemyResistsAndTheChallengeLapses) {
  Faction* a = MakeFaction("A", true);
  Faction* b = MakeFaction("B", true);
  Enemies(a, b);
  StartCounting();
  Crowd(a, 3);
  Crowd(b, 3);
  Frame();
  // A was found first, B resisted it to a balance of 0, and full power dropped A at once.
  EXPECT_EQ(point->resistance(), b);
  EXPECT_EQ(point->occupants(), 0);
  EXPECT_EQ(point->challenger(), nullptr);
  EXPECT_EQ(point->power(), 1);
  // Thirty frames are far more than the seven that three unopposed invaders need, so a balance of
  // 0 really does stop the capture.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(point->faction(), nullptr);
}

TEST_F(ControlPointTest, OnlyEnemiesResist) {
  Faction* a = MakeFaction("A", true);
  Faction* b = MakeFaction("B", true);
  // Enemies() is deliberately not called here: B's three units are then neither resistance nor
  // subtracted, and the balance stays at 3 instead of dropping to 0.
  StartCounting();
  Crowd(a, 3);
  Crowd(b, 3);
  Frame();
  EXPECT_EQ(point->challenger(), a);  // first in list order on a tie
  EXPECT_EQ(point->resistance(), nullptr);
  EXPECT_EQ(point->occupants(), 3);
}

TEST_F(ControlPointTest, AChallengerMustOutnumberTheOwner) {
  Faction* owner = MakeFaction("Owner", false);
  Faction* enemy = MakeFaction("Enemy", true);
  Enemies(owner, enemy);
  point->SetFaction(owner);
  StartCounting();
  Crowd(owner, 4);
  Crowd(enemy, 4);
  Frame();
  EXPECT_EQ(point->challenger(), nullptr);
  // Four frames after the counted one bring the next frame in line with a count again, so the
  // extra enemy unit is seen at once and the balance becomes 5 - 4 = 1.
  for (int i = 0; i < 4; ++i) Frame();
  Crowd(enemy, 1);
  Frame();
  EXPECT_EQ(point->challenger(), enemy);
  EXPECT_EQ(point->occupants(), 1);
}

TEST_F(ControlPointTest, AFactionThatIsNoInvaderNeverChallenges) {
  Faction* settler = MakeFaction("Settler", false);
  StartCounting();
  Crowd(settler, 5);
  // Five invaders would take 0.25 per frame and own the point after about four frames, so twenty
  // are ample to show that the invader flag decides.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(point->challenger(), nullptr);
  EXPECT_EQ(point->faction(), nullptr);
}

TEST_F(ControlPointTest, ABuildingInTheZoneHoldsThePointAndPowerRecoversAtTheRecoverForce) {
  Faction* owner = MakeFaction("Owner", false);
  Faction* enemy = MakeFaction("Enemy", true);
  Enemies(owner, enemy);
  point->SetFaction(owner);
  StartCounting();
  Crowd(enemy, 2);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(point->challenger(), enemy);
  float weakened = point->power();
  // Two units take 0.1 per frame, so three frames bring the power from 1 to 0.7. It has to be
  // below full for the recovery further down to be measurable.
  EXPECT_NEAR(weakened, 1 - 3 * 2 * 0.05f, 1e-5f);

  point->OnBuildingAdded(point->zone() + 1);  // another zone's building changes nothing
  EXPECT_EQ(point->buildingsCount(), 0);
  point->OnBuildingAdded(point->zone());
  EXPECT_EQ(point->buildingsCount(), 1);
  EXPECT_FALSE(point->isCapturable());
  // The challenger keeps pressing until the next count drops it.
  FramesUntil([&] { return point->challenger() == nullptr; }, 5);
  ASSERT_EQ(point->challenger(), nullptr);
  float before = point->power();
  Frame();
  // With no challenger left the power returns at 0.1 per second, which is 0.005 for this frame.
  EXPECT_NEAR(point->power() - before, 0.1f * 0.05f, 1e-6f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(point->challenger(), nullptr);  // no new challenger while it stands
  EXPECT_EQ(point->faction(), owner);

  point->OnBuildingRemoved(point->zone());
  EXPECT_TRUE(point->isCapturable());
  // FramesUntil gives -1 on a timeout, so at least 1 means the challenge came back within five
  // frames of the building's removal.
  EXPECT_GE(FramesUntil([&] { return point->challenger() == enemy; }, 5), 1);
}

TEST_F(ControlPointTest, ABalancedChallengeRecoversAtTheCurvesValueForOneUnit) {
  Faction* owner = MakeFaction("Owner", false);
  Faction* enemy = MakeFaction("Enemy", true);
  Enemies(owner, enemy);
  point->SetFaction(owner);
  StartCounting();
  Crowd(owner, 4);
  Crowd(enemy, 5);
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(point->challenger(), enemy);
  // The balance is 5 - 4 = 1, so five frames take 0.25 and leave 0.75.
  EXPECT_NEAR(point->power(), 1 - 5 * 0.05f, 1e-5f);
  Crowd(owner, 1);
  Frame();  // the count sees the balance at 0
  ASSERT_EQ(point->occupants(), 0);
  float before = point->power();
  Frame();
  EXPECT_NEAR(point->power() - before, 1 * 0.05f, 1e-5f);  // curve(1 / 20) = 1 per second
  // A balance of 0 does not end the challenge by itself; it lasts until the power is full again.
  // Regaining 0.25 at 1 per second takes about five frames.
  EXPECT_GT(FramesUntil([&] { return point->challenger() == nullptr; }), 0);
  EXPECT_EQ(point->power(), 1);
  EXPECT_EQ(point->faction(), owner);
}

TEST_F(ControlPointTest, TheRingShowsOnlyBetweenNoAndFullProgressWhileThePointIsSeen) {
  view->SetVisibile(true);
  const struct {
    float progress;
    bool shown;
  } cases[] = {{0, false}, {1, false}, {0.5f, true}, {1e-6f, true}};
  // The order of the cases matters: the last one leaves the progress at 1e-6, which is why the
  // ring is expected back when the view becomes visible again below. It also shows that the limits
  // have no tolerance.
  for (auto c : cases) {
    view->SetCaptureProgress(c.progress);
    EXPECT_EQ(ring.shown, c.shown) << c.progress;
  }
  view->SetColorScheme(1);
  EXPECT_EQ(beacon.material, "blue");
  view->SetVisibile(false);
  EXPECT_FALSE(ring.shown);
  // A scheme set while hidden is remembered but not shown: the beacon stays blue and turns green
  // once the point is seen again.
  view->SetColorScheme(2);
  EXPECT_EQ(beacon.material, "blue");  // the last owner seen
  view->SetVisibile(true);
  EXPECT_EQ(beacon.material, "green");
  EXPECT_TRUE(ring.shown);
  view->SetColorScheme(-1);
  EXPECT_EQ(beacon.material, "neutral");
  view->SetColorScheme(7);  // no scheme authored for that id
  EXPECT_EQ(beacon.material, "neutral");
  view->SetCaptureColorScheme(0);
  EXPECT_EQ(ring.color, kRed);
}

TEST_F(ControlPointTest, TheFogHidesOthersPointsButNeverTheAlliesOnes) {
  FogOfWarObserver* observer = point->gameObject().AddComponent<FogOfWarObserver>();
  point->observer = observer;
  Faction* other = MakeFaction("Other", true);
  // The observer is attached before this call because setting the owner also sets the observer's
  // mode.
  point->SetFaction(other);
  EXPECT_EQ(observer->mode(), FogOfWarObserver::Mode::Listener);
  EXPECT_TRUE(view->visible());  // no fog in this scene: in plain sight at once
  // A half-finished capture would show the ring, so its absence after the next call comes from the
  // fog and not from the progress.
  view->SetCaptureProgress(0.5f);
  observer->SetVisibility(false);
  EXPECT_FALSE(view->visible());
  EXPECT_FALSE(ring.shown);

  Faction* player = world.CreateObject("Player")->AddComponent<Faction>();
  // The third argument is true here, while MakeFaction passes false. A point owned by this faction
  // dispels fog itself and comes back into view although it was hidden a moment ago.
  player->Init(nullptr, 0, true);
  point->SetFaction(player);
  EXPECT_EQ(observer->mode(), FogOfWarObserver::Mode::Dispeller);
  EXPECT_TRUE(view->visible());
}

TEST_F(ControlPointTest, InitSpawnsTheFieldsFacingThePointAndCountsItsZonesBuildings) {
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  map->SetData(MapData(16));
  Scenario* scenario = world.CreateObject("Scenario")->AddComponent<Scenario>();
  Faction* a = MakeFaction("A", true);
  scenario->factions = {a};
  engine::Template field{"MineralPoint", [](engine::GameObject& g) { g.AddComponent<MineralPoint>(); }};
  point->mineralPointTemplate = &field;
  // The position is set before Init, which turns the spawned fields toward the point. The two
  // fields lie on different axes, so a fixed rotation could not satisfy both.
  point->SetPosition(map->MapToWorldPoint(8, 8, true));
  // MakeFaction has put A into the point's own list. Emptying it makes sure that the A found after
  // Init comes from the scenario.
  point->factions.clear();

  point->Init(map, 3, {{12, 8}, {8, 4}});
  EXPECT_EQ(point->gameObject().name(), "ControlPoint[3]");
  EXPECT_EQ(point->zone(), 3);
  EXPECT_EQ(point->battleFactions(), std::vector<Faction*>{a});
  // Factions that join the battle later are seen too.
  Faction* late = MakeFaction("Late", true);
  scenario->factions.push_back(late);
  EXPECT_EQ(point->battleFactions(), (std::vector<Faction*>{a, late}));
  ASSERT_EQ(point->mineralsPoints().size(), 2u);
  for (MineralPoint* m : point->mineralsPoints()) {
    EXPECT_EQ(m->transform().parent(), &point->transform());
    // One unit in front of the field lies toward the point.
    Vector3 toPoint = point->position() - m->position();
    EXPECT_NEAR(Vector3::Dot(m->forward(), toPoint.normalized()), 1, 1e-4f);
  }

  map->onBuildingAdded(3);
  map->onBuildingAdded(4);
  EXPECT_EQ(point->buildingsCount(), 1);
  map->onBuildingRemoved(4);
  EXPECT_EQ(point->buildingsCount(), 1);
  map->onBuildingRemoved(3);
  EXPECT_EQ(point->buildingsCount(), 0);
}

}  // namespace

namespace {

TEST(MapControlPoints, TheSetUpStandsAPointOnEveryAreaAndKeepsTheFieldsFreeOfBuildings) {
  engine::World world;
  MapData record(16);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      record.SetTile(x, y, Map::LOW_GROUND);
      // The map is split into two halves: columns 0 to 7 are zone 1 and columns 8 to 15 are zone
      // 2, each holding one area's centre.
      record.SetZone(x, y, x < 8 ? 1 : 2);
    }
  Map::Area main;
  main.zone = 1;
  main.center = {4, 6};
  main.minerals = {{4, 11}};
  Map::Area expansion;
  expansion.zone = 2;
  expansion.center = {12, 6};
  record.mainAreas = {main};
  record.expandAreas = {expansion};

  engine::Template field{"MineralPoint", [](engine::GameObject& g) {
    auto* m = g.AddComponent<MineralPoint>();
    engine::GameObject* crystal = engine::GameObject::Create("Crystal", &g.transform());
    MineralPoint::Crystal c;
    c.transform = &crystal->transform();
    // The field at (4, 11) is turned to face its point at (4, 6), so -2 along its own forward axis
    // ends up at (4, 13).
    c.spot = {0, 0, -2};  // two cells behind the crystal, away from the point
    m->crystals.push_back(c);
  }};
  // The lambda refers to the local field template instead of copying it, so that template has to
  // stay alive while points are being made from this one.
  engine::Template pointTemplate{"ControlPoint", [&field](engine::GameObject& g) {
    g.AddComponent<ControlPoint>()->mineralPointTemplate = &field;
  }};
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  // Must be set before Init, which creates the points from it.
  map->controlPointTemplate = &pointTemplate;
  map->Init(record, 0);

  ASSERT_EQ(map->controlPoints.size(), 2u);
  EXPECT_EQ(map->controlPoints[0]->zone(), 1);  // main areas first
  EXPECT_EQ(map->controlPoints[1]->zone(), 2);
  EXPECT_EQ(map->GetControlPoint(2), map->controlPoints[1]);
  EXPECT_EQ(map->GetControlPoint(0), nullptr);
  EXPECT_EQ(map->controlPoints[0]->position(), map->MapToWorldPoint(4, 6, true));
  ASSERT_EQ(map->controlPoints[0]->mineralsPoints().size(), 1u);

  const BuildingGrid& grid = *map->buildingGrid();
  EXPECT_FALSE(grid.block(4, 6).buildable);  // the centre only
  EXPECT_TRUE(grid.block(4, 5).buildable);
  EXPECT_TRUE(grid.block(12, 7).buildable);
  // The crystal at (4, 11) and its mining position at (4, 13), each with its square.
  for (int y = 10; y <= 14; ++y)
    for (int x = 3; x <= 5; ++x) EXPECT_FALSE(grid.block(x, y).buildable) << x << "," << y;
  // Each square is 3 by 3: rows 10 to 12 around the crystal and rows 12 to 14 around the mining
  // position, both over columns 3 to 5. This cell and the next one checked lie just outside.
  EXPECT_TRUE(grid.block(4, 9).buildable);
  EXPECT_TRUE(grid.block(6, 11).buildable);

  // Building events reach the point of their zone only.
  map->AddBuilding(map->MapToWorldPoint(2, 3, true));
  EXPECT_EQ(map->controlPoints[0]->buildingsCount(), 1);
  EXPECT_EQ(map->controlPoints[1]->buildingsCount(), 0);

  // The only main area: always the free one until somebody owns it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(map->GetFreeMainControlPoint(), map->controlPoints[0]);
  map->controlPoints[0]->SetFaction(world.CreateObject("F")->AddComponent<Faction>());
  // The expansion point still has no owner, yet it is not offered: the result is null once the
  // main areas are taken.
  EXPECT_EQ(map->GetFreeMainControlPoint(), nullptr);

  // Mean distance from the point to the blocks of its zone: 0 for a zone without a point.
  float sum = 0;
  const auto* blocks = map->GetBuildingBlocks(1);
  ASSERT_NE(blocks, nullptr);
  // Summing in list order keeps the rounding close to the map's own result, as EXPECT_FLOAT_EQ
  // allows a difference of just a few units in the last place.
  for (const auto* b : *blocks)
    sum += engine::Vector3::Distance(map->controlPoints[0]->position(), map->MapToWorldPoint(b->location, true));
  EXPECT_FLOAT_EQ(map->GetBuildingRadius(1), sum / static_cast<float>(blocks->size()));
  EXPECT_EQ(map->GetBuildingRadius(7), 0.0f);
}

}  // namespace
