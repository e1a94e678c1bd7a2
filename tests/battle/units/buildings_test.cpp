// Buildings: their jobs (factories, armories, depots, refineries, turrets), the
// construction crate, and paid repair.
#include <gtest/gtest.h>

#include "battle/units/Armory.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/units/Depot.h"
#include "battle/units/Factory.h"
#include "battle/units/MechFireAnimation.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "battle/technology/TurretTechnology.h"
#include "battle/units/UnitPresentation.h"
#include "battle/units_fixture.h"
#include "engine/core/animation.h"
#include "engine/core/random.h"

using engine::Vector3;
using MechOrder = FactionOrderManager::MechOrder;

namespace {

/// A repair drone that only remembers its tasks.
struct NoteDrone : AObject, RepairDroneView {
  std::vector<Vector3> tasks;
  // Kept so that a test can call it by hand, which stands for the drone reporting its task as
  // finished.
  std::function<void(RepairDroneView*)> done;
  bool shown = true;
  // Clears the tasks but leaves shown as it was, so a drone reused from the pool comes back with
  // the visibility of its last use. The repair code has to set it again.
  void Init(Faction*) override { tasks.clear(); }
  void SetTask(Vector3 target, std::function<void(RepairDroneView*)> callback) override {
    tasks.push_back(target);
    done = std::move(callback);
  }
  void SetVisible(bool value) override { shown = value; }
  // Lets go of the callback and the parent before the object enters the pool, so a waiting drone
  // neither holds what the callback captured nor hangs under its old building.
  void Remove() override {
    done = nullptr;
    SetParent(nullptr);
    gameObject().SetActive(false);
    SceneResources::Push(&gameObject());
  }
};

/// A status bar that only remembers what it was told.
struct NoteBar : AObject, UnitStatusBarView {
  Vector3 pivot;
  // The starting status of -1 lies outside the 0 to 1 range of a rate, so a bar that was never
  // initialised can be told from an empty one.
  float size = 0, status = -1, marked = 0;
  bool shown = false, selected = false;
  void Init(Vector3 p) override {
    pivot = p;
    status = 1;
  }
  // Passes on to the one-argument form, so both set the pivot and refill the status to 1. Only
  // this form writes size.
  void Init(Vector3 p, float s) override {
    size = s;
    Init(p);
  }
  void SetStatus(float rate) override { status = rate; }
  void SetVisible(bool value) override { shown = value; }
  void SetSelected(bool value) override { selected = value; }
  void Mark(float time) override { marked = time; }
};

// Holds one template per kind of building, with small round numbers that the tests can count in
// steps. The builders store pointers to house and turretTechnology instead of copies, so buildings
// of one test share them and the two must outlive every unit. Destroyed units go back to a pool,
// and a later spawn from the same template can return the same object.
class BuildingsTest : public ::testing::Test, public UnitsFixture {
 protected:
  BuildingsTest() {
    house.health = 500;
    house.price = 100;
    turretTechnology.health = 300;
    turretTechnology.damage = 12;
    turretTechnology.range = 6;
    turretTechnology.kind = WeaponKind::Universal;
  }

  BuildingTechnology house;
  TurretTechnology turretTechnology;
  engine::Template factory{"Factory", [this](engine::GameObject& g) {
    auto* f = g.AddComponent<Factory>();
    f->technology = &house;
    f->dockPoint = {0, 0, 3};
  }};
  // Differs from the ground factory in the kind it constructs, so an order for ground mechs has
  // one factory that must take it and one that must leave it alone.
  engine::Template airport{"Airport", [this](engine::GameObject& g) {
    auto* f = g.AddComponent<Factory>();
    f->technology = &house;
    f->constructionKind = Unit::Kind::Air;
  }};
  engine::Template depot{"Depot", [this](engine::GameObject& g) { g.AddComponent<Depot>()->technology = &house; }};
  engine::Template armory{"Armory", [this](engine::GameObject& g) { g.AddComponent<Armory>()->technology = &house; }};
  engine::Template drone{"MiningDrone", [](engine::GameObject& g) { g.AddComponent<RefineryDrone>()->health = 10; }};
  engine::Template refinery{"Refinery", [this](engine::GameObject& g) {
    auto* r = g.AddComponent<Refinery>();
    r->technology = &house;
    r->dronePrefab = &drone;
    r->respawnTime = 2;
    r->dockPoint = {1, 0, 0};
  }};
  engine::Template turret{"Turret", [this](engine::GameObject& g) {
    auto* t = g.AddComponent<Turret>();
    t->technology = &turretTechnology;
    t->weaponElement = &engine::GameObject::Create("Head", &g.transform())->transform();
    t->cooldown = 0.5f;
    // The salvo test allows ten steps for the first shot, aiming included, so the head has to come
    // round quickly.
    t->rotateSpeed = 3600;
  }};
  engine::Template repairDrone{"RepairDrone", [](engine::GameObject& g) { g.AddComponent<NoteDrone>(); }};
  engine::Template workshop{"Workshop", [this](engine::GameObject& g) {
    auto* b = g.AddComponent<Building>();
    b->technology = &house;
    b->repairController = g.AddComponent<BuildingRepairController>();
    b->repairController->repairDronePrefab = &repairDrone;
    // One point more than the two drones a repair starts, so one drone must ask for a second task
    // before the cycle is complete.
    b->repairController->points = {{1, 1, 0}, {-1, 1, 0}, {0, 1, 1}};
  }};
  engine::Template crate{"Crate", [](engine::GameObject& g) {
    auto* c = g.AddComponent<BuildingContainer>();
    c->fallAnimationTime = 1;
    c->view = g.AddComponent<ContainerAnimation>();
    // Both moments count from the end of the fall. With steps of 1/16 s the crate lands after 16
    // steps, opens after 24 and is gone after 32.
    c->view->openEventTime = 0.5f;
    c->view->finishEventTime = 1;
  }};
};

TEST_F(BuildingsTest, AFactoryClaimsAnOrderOfItsKindAdvancesItAndTheMechAppearsAtItsDock) {
  Faction* a = MakeArmy();
  Factory* ground = Spawn<Factory>(factory, a, {10, 0, 10});
  Factory* air = Spawn<Factory>(airport, a, {20, 0, 10});
  EXPECT_FLOAT_EQ(ground->health, 500);
  std::vector<Mech*> spawned;
  // The manager only announces completion, and the listener makes the mech. The order must still
  // name its factory while listeners run, because the spawn point is read from it.
  a->orderManager->onMechOrderCompleted.Add([&](MechOrder* order) {
    spawned.push_back(MakeMech(a, static_cast<Factory*>(order->factory)->GetSpawnPoint()));
  });
  // The last two arguments are the supply the order takes, 2, and its construction time, 1 second.
  MechOrder* order = a->orderManager->AddMechOrder(Unit::Kind::Ground, 0, 0, 50, 2, 1);
  Frames(5);  // every fifth tick: within five steps
  ASSERT_EQ(order->factory, ground);
  EXPECT_EQ(ground->mechOrder(), order);
  EXPECT_EQ(air->mechOrder(), nullptr);
  const float claimed = order->timer;
  EXPECT_LT(claimed, 5 * STEP);
  // The loop sits in a lambda so that the assertion can stop the test before spawned[0] is read.
  // Forty steps are 2.5 s, ample for an order of one second.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 40 && spawned.empty(); ++i) Step();
    return !spawned.empty();
  }());
  EXPECT_EQ(ground->mechOrder(), nullptr);
  EXPECT_TRUE(a->orderManager->mechsOrders().empty());
  EXPECT_EQ(spawned[0]->position(), Vector3(10, 0, 13));
  // The order has left the queue, so these 2 now belong to the mech. In the next test no mech is
  // made, and the supply ends at 0.
  EXPECT_EQ(a->supply(), 2);
}

TEST_F(BuildingsTest, AnOrderWhoseFactoryFallsIsFinishedByTheNextFactoryOfItsKind) {
  Faction* a = MakeArmy();
  Factory* first = Spawn<Factory>(factory, a, {10, 0, 10});
  int completed = 0;
  a->orderManager->onMechOrderCompleted.Add([&](MechOrder*) { ++completed; });
  MechOrder* order = a->orderManager->AddMechOrder(Unit::Kind::Ground, 0, 0, 50, 2, 1);
  while (order->timer < 0.8f) Step();
  first->Destroy();
  EXPECT_EQ(order->factory, nullptr);
  const float kept = order->timer;
  Frames(10);
  // Compared exactly: without a factory the timer must not move at all, yet the progress already
  // made must not be lost.
  EXPECT_EQ(order->timer, kept);
  EXPECT_EQ(completed, 0);
  Factory* second = Spawn<Factory>(factory, a, {20, 0, 10});
  // At least 0.8 of the 1 second is done, so about four steps of work remain. The other steps
  // leave room for the new factory's wait before it claims the order.
  for (int i = 0; i < 20 && !completed; ++i) Step();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(second->mechOrder(), nullptr);
  // A cancelled order lets its factory go in the same call.
  MechOrder* next = a->orderManager->AddMechOrder(Unit::Kind::Ground, 0, 0, 50, 2, 10);
  // Six steps are enough for a factory to claim the order, and far too few to finish its ten
  // seconds.
  Frames(6);
  ASSERT_EQ(second->mechOrder(), next);
  a->orderManager->CancelMechOrder(next->id);
  EXPECT_EQ(second->mechOrder(), nullptr);
  // Neither the completed order, which left no mech behind here, nor the cancelled one may keep
  // supply reserved.
  EXPECT_EQ(a->supply(), 0);
}

TEST_F(BuildingsTest, DepotsRaiseTheSupplyLimitWhileTheyStand) {
  Faction* a = MakeArmy();
  EXPECT_EQ(a->supplyLimit(), 5);
  Depot* d = Spawn<Depot>(depot, a, {10, 0, 10});
  EXPECT_EQ(a->supplyLimit(), 15);
  d->Explose();
  // The limit falls within the call itself, since no frame runs in between: 5 at the start, 10
  // more from the depot, then 5 again.
  EXPECT_EQ(a->supplyLimit(), 5);
  d->Destroy();  // already gone: nothing more is taken
  EXPECT_EQ(a->supplyLimit(), 5);
}

TEST_F(BuildingsTest, ABuildingInACrateJoinsItsFactionAtTheOpeningBeforeTheCrateGoes) {
  Faction* a = MakeArmy();
  Faction* enemy = MakeArmy("Enemy");
  enemy->AddEnemy(a);
  Depot* d = Unit::Instantiate<Depot>(depot, {10, 0, 10}, engine::Quaternion::identity());
  auto* c = BuildingContainer::Instantiate(crate, d->position(), d->rotation());
  // Init with a crate gives the building its health at once but puts off joining the faction until
  // the crate opens. Until then initiated() is false.
  d->Init(a, c);
  EXPECT_FLOAT_EQ(d->health, 500);
  EXPECT_FALSE(d->initiated());
  int steps = 0;
  while (!d->initiated() && steps < 100) {
    // Checked before every step: a building still in its crate adds no supply, is not listed among
    // the units and is no target for the enemy.
    EXPECT_EQ(a->supplyLimit(), 5);
    EXPECT_TRUE(a->units().empty());
    EXPECT_TRUE(enemy->targets().empty());
    Step();
    ++steps;
  }
  // One second of fall, then the opening event half a second into the clip.
  EXPECT_EQ(steps, static_cast<int>(1.5f / STEP));
  EXPECT_TRUE(c->gameObject().activeSelf());
  EXPECT_EQ(a->supplyLimit(), 15);
  EXPECT_EQ(a->units().size(), 1u);
  EXPECT_EQ(enemy->targets().size(), 1u);
  // The clip finishes half a second after the opening, which is 8 more steps. The crate leaving
  // must not make the depot join a second time.
  Frames(static_cast<int>(0.5f / STEP));
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_EQ(a->units().size(), 1u);
}

TEST_F(BuildingsTest, ACrateOnItsClipOpensAtTheClipsEventsAndStillOpensWhenTheClipHasNone) {
  // The clip's own events, elsewhere than the timeline's moments; then a clip without events.
  struct Case {
    std::vector<engine::AnimationEvent> events;
    // Counted from the start of the fall, 16 steps to the landing plus the event's time times 16:
    // 0.25 s gives 4 and 0.75 s gives 12.
    int openSteps, goneSteps;
  } cases[] = {
      {{{0.25f, "OnOpenAnimation"}, {0.75f, "OnFinishAnimation"}}, 16 + 4, 16 + 12},
      {{}, 16 + 16, 16 + 16},  // ended without them: opened and gone at the clip's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events.size());
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = ContainerAnimation::CLIP;
    clip->length = 1;
    clip->events = c.events;
    // Named apart: the pool would hand out the last case's crate with its clip.
    engine::Template clipped{"ClippedCrate" + std::to_string(c.events.size()), [&clip](engine::GameObject& g) {
      auto* box = g.AddComponent<BuildingContainer>();
      box->fallAnimationTime = 1;
      box->view = g.AddComponent<ContainerAnimation>();
      // With an animator set, the clip decides when the crate opens and goes, in place of the
      // view's two event times.
      box->view->viewAnimation = g.AddComponent<engine::Animator>();
      box->view->viewAnimation->clips = {clip};
    }};
    Faction* a = MakeArmy();
    Depot* d = Unit::Instantiate<Depot>(depot, {10, 0, 10}, engine::Quaternion::identity());
    auto* box = BuildingContainer::Instantiate(clipped, d->position(), d->rotation());
    d->Init(a, box);
    int open = -1, gone = -1;
    // Steps count from 1 to match the expected numbers. The opening is looked at before the
    // disappearance, so both can fall in the same step, as they do at 32 for the clip without
    // events.
    for (int step = 1; step < 100 && gone < 0; ++step) {
      Step();
      if (open < 0 && d->initiated()) open = step;
      if (open >= 0 && !box->gameObject().activeSelf()) gone = step;
    }
    EXPECT_EQ(open, c.openSteps);
    EXPECT_EQ(gone, c.goneSteps);
    d->Destroy();
  }
}

TEST_F(BuildingsTest, ABuildingDemolishedInItsCrateNeverJoins) {
  Faction* a = MakeArmy();
  Depot* d = Unit::Instantiate<Depot>(depot, {10, 0, 10}, engine::Quaternion::identity());
  d->Init(a, BuildingContainer::Instantiate(crate, d->position(), d->rotation()));
  Step();
  d->Destroy();
  EXPECT_EQ(a->supplyLimit(), 5);
  // 48 steps, twice what the crate needs to open. Its opening must find nothing left to bring into
  // the faction.
  Frames(static_cast<int>(3 / STEP));
  EXPECT_TRUE(a->units().empty());
  EXPECT_EQ(a->supplyLimit(), 5);
}

TEST_F(BuildingsTest, ARefinerySpawnsItsDroneAfterASecondAndReplacesItAfterRespawnTime) {
  Faction* a = MakeArmy();
  Refinery* r = Spawn<Refinery>(refinery, a, {10, 0, 10});
  int steps = 0;
  // The limit of 100 steps turns a drone that never comes into a failed count instead of an
  // endless loop.
  while (!r->drone() && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(1 / STEP));
  RefineryDrone* d = r->drone();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->refinery(), r);
  EXPECT_EQ(d->faction(), a);
  EXPECT_EQ(d->position(), Vector3(11, 0, 10));
  // The army starts with 100, so a load of 30 makes 130. The statistics count only what was mined.
  r->Load(30);
  EXPECT_EQ(a->resources(), 130);
  EXPECT_EQ(a->statictics->minerals(), 30);

  d->Explose();
  // The refinery forgets the lost drone within the same call, and the 2 second wait, 32 steps, is
  // counted from there.
  EXPECT_EQ(r->drone(), nullptr);
  steps = 0;
  while (!r->drone() && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(2 / STEP));
  // The refinery takes its drone with it.
  RefineryDrone* second = r->drone();
  r->Destroy();
  // Reading through the old pointer works because a removed unit is pooled, not freed.
  EXPECT_FALSE(second->initiated());
  EXPECT_TRUE(a->units().empty());
}

// Each entry is the flight time of one projectile, and the number of entries tells into how many
// parts the damage is split.
struct SixRockets : MechFireAnimation {
  bool isMultiFire() const override { return true; }
  std::vector<float> MultiFire(Unit*) override { return {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}; }
};

TEST_F(BuildingsTest, ATurretShootsTheHighestPriorityInRangeForDamagePerSecondTimesCooldown) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  a->AddEnemy(b);
  Turret* t = Spawn<Turret>(turret, a, {10, 0, 10});
  EXPECT_FLOAT_EQ(t->damage(), 6);  // 12 per second, every half second
  EXPECT_FLOAT_EQ(t->range(), 6);
  // From the turret the three stand 3, 5 and 7 away, with a range of 6. The farthest has the
  // highest priority, so picking by priority alone would choose wrongly, and picking the nearest
  // would take the lowest.
  Unit* low = Spawn(dummy, b, {13, 0, 10});
  Unit* high = Spawn(dummy, b, {10, 0, 15});
  Unit* farHigher = Spawn(dummy, b, {10, 0, 17});
  low->attackPriority = 1;
  high->attackPriority = 4;
  farHigher->attackPriority = 9;
  Frames(5);
  EXPECT_EQ(t->target(), high);
  Frames(static_cast<int>(2 / STEP));
  EXPECT_EQ(low->injury(), 0);
  EXPECT_EQ(farHigher->injury(), 0);
  // Two seconds at 12 per second make 24. The tolerance is one shot of 6, as the start of the
  // cooldown may shift the count by one.
  EXPECT_NEAR(high->injury(), 24, 6.01f);
  EXPECT_EQ(static_cast<int>(high->injury()) % 6, 0);
  // A target that walks out of range is dropped in the next frame, before any search.
  high->SetPosition({10, 0, 16.5f});
  Step();
  // Not compared with null, because a search in the same step may already have found the
  // low-priority dummy, which is still in range.
  EXPECT_NE(t->target(), high);
}

TEST_F(BuildingsTest, AVisibleTurretSplitsASalvoAndAHiddenOneHitsAtOnce) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  a->AddEnemy(b);
  turretTechnology.damage = 60;  // 30 a shot
  Turret* t = Spawn<Turret>(turret, a, {10, 0, 10});
  // Added before the first step, so that the very first shot is already a salvo.
  t->fireAnimation = t->gameObject().AddComponent<SixRockets>();
  Unit* target = Spawn(dummy, b, {13, 0, 10});
  for (int i = 0; i < 10 && hits->hits().empty(); ++i) Step();
  ASSERT_EQ(hits->hits().size(), 6u);
  for (auto* h : hits->hits()) EXPECT_FLOAT_EQ(h->damage, 5);
  EXPECT_EQ(target->injury(), 0);
  Frames(static_cast<int>(0.5f / STEP));
  // The first salvo has landed in full, 6 times 5. The next leaves only after the 0.5 s cooldown,
  // so its rockets are still in flight.
  EXPECT_FLOAT_EQ(target->injury(), 30);
  t->SetVisible(false);
  for (int i = 0; i < 20 && !hits->hits().empty(); ++i) Step();  // salvos already in the air
  ASSERT_TRUE(hits->hits().empty());
  // Measured after the last rockets land. Shots fired while hidden may already be part of it, so
  // only the difference to the next hit counts.
  const float before = target->injury();
  for (int i = 0; i < 20 && target->injury() == before; ++i) {
    Step();
    EXPECT_TRUE(hits->hits().empty());
  }
  EXPECT_FLOAT_EQ(target->injury() - before, 30);
}

TEST_F(BuildingsTest, AnArmoryResearchesTheStartedUpgradeAndGivesItBackWhenItFalls) {
  Faction* a = MakeArmy();
  // Made before the research, to show that a finished level reaches mechs already in the field.
  Mech* m = MakeMech(a, {20, 0, 20});
  Armory* ar = Spawn<Armory>(armory, a, {10, 0, 10});
  ASSERT_EQ(a->upgradeManager->armories().size(), 1u);
  a->upgradeManager->StartUpgrade(FactionUpgradeManager::Upgrade::Type::Armor);
  Frames(5);
  auto* armor = a->upgradeManager->GetUpgrade(FactionUpgradeManager::Upgrade::Type::Armor);
  ASSERT_EQ(ar->activeUpgrade(), armor);
  // The first level takes about a second; the extra step covers rounding in the count.
  Frames(static_cast<int>(1 / STEP) + 1);
  EXPECT_EQ(armor->level, 1);
  EXPECT_FLOAT_EQ(m->armor, 0.1f);
  EXPECT_EQ(ar->activeUpgrade(), nullptr);
  a->upgradeManager->StartUpgrade(armor);
  Frames(8);
  ASSERT_EQ(ar->activeUpgrade(), armor);
  int aborted = 0;
  a->upgradeManager->onUpgradeAborted.Add([&](FactionUpgradeManager::Upgrade*) { ++aborted; });
  ar->Destroy();
  EXPECT_EQ(aborted, 1);
  // An aborted upgrade loses only the level in progress. The one already earned stays.
  EXPECT_EQ(armor->level, 1);
  EXPECT_FALSE(armor->processing());
}

TEST_F(BuildingsTest, TheStatusBarIsMadeOnceAndFollowsTheBuildingAcrossReuse) {
  engine::Template bar{"Bar", [](engine::GameObject& g) { g.AddComponent<NoteBar>(); }};
  engine::Template barred{"Barred", [&](engine::GameObject& g) {
    auto* b = g.AddComponent<Building>();
    b->technology = &house;
    b->statusBarPrefab = &bar;
    b->statusBarOffset = {0, 3, 0};
    b->statusRectSize = 4;
  }};
  Faction* a = MakeArmy();
  Building* b = Spawn<Building>(barred, a, {10, 0, 10});
  auto* note = dynamic_cast<NoteBar*>(b->statusBar());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->transform().parent(), &b->transform());
  EXPECT_EQ(note->pivot, Vector3(0, 3, 0));
  // The size arrives only through the two-argument Init, so 4 shows that the building passed on
  // its frame size.
  EXPECT_EQ(note->size, 4);
  EXPECT_TRUE(note->shown);  // no fog in this scene: in plain sight
  b->Hit(Damage(nullptr, 100));
  // 500 health less 100 damage leaves 400 of 500, or 0.8.
  EXPECT_FLOAT_EQ(note->status, 0.8f);
  b->SetSelect(true);
  b->Mark(2);
  EXPECT_TRUE(note->selected);
  EXPECT_EQ(note->marked, 2);
  b->Destroy();
  Building* again = Spawn<Building>(barred, a, {20, 0, 10});
  ASSERT_EQ(again, b);
  EXPECT_EQ(again->statusBar(), note);
  // The bar comes back with the pooled building still showing 0.8, so it must be initialised again
  // to read full.
  EXPECT_EQ(note->status, 1);
  EXPECT_EQ(b->gameObject().GetComponentsInChildren<NoteBar>().size(), 1u);
}

// --- repair -------------------------------------------------------------------

TEST_F(BuildingsTest, RepairPaysWholeMineralsOneHitPointEachUntilTheBuildingIsWhole) {
  Faction* a = MakeArmy();
  Building* b = Spawn<Building>(workshop, a, {10, 0, 10});
  BuildingRepairController* repair = b->repairController;
  repair->repairingSpeed = 96;  // 96 x 1/16 s / 500 x 0.75 x 100 = 0.9 minerals a step
  b->Hit(Damage(nullptr, 4));
  std::vector<int> paid;
  // Receives the balance after each payment, not the amount paid, and is added late enough to miss
  // the starting 100.
  a->onResourcesUpdated.Add([&](int value) { paid.push_back(value); });
  b->Repair();
  EXPECT_TRUE(b->isRepairing());
  EXPECT_EQ(repair->repairDrones().size(), 2u);
  Step();
  EXPECT_NEAR(repair->repairingBalance(), 0.9f, 1e-5);
  EXPECT_TRUE(paid.empty());
  Step();  // 1.8: pays 1
  EXPECT_EQ(paid, std::vector<int>{99});
  // Only whole minerals are paid. The fraction, 1.8 less 1, is carried into the next step.
  EXPECT_NEAR(repair->repairingBalance(), 0.8f, 1e-5);
  EXPECT_NEAR(b->injury(), 3, 1e-3);
  Step();  // 1.7: pays 1
  Step();  // 1.6: pays 1, one hit point of injury left
  EXPECT_EQ(paid, (std::vector<int>{99, 98, 97}));
  Step();  // 1.5: pays the last
  EXPECT_NEAR(b->injury(), 0, 1e-3);
  Step();  // whole: the repair ends without payment
  EXPECT_EQ(a->resources(), 96);
  EXPECT_FALSE(b->isRepairing());
  EXPECT_TRUE(repair->repairDrones().empty());
  // The last payment left 0.5 on the balance. Ending the repair drops it, so it cannot help pay
  // for a later one.
  EXPECT_EQ(repair->repairingBalance(), 0);
}

TEST_F(BuildingsTest, RepairStopsWhenTheFactionCannotPayOrTheBuildingIsWhole) {
  Faction* a = MakeArmy();
  Building* b = Spawn<Building>(workshop, a, {10, 0, 10});
  b->Repair();  // whole already
  Step();
  EXPECT_FALSE(b->isRepairing());
  EXPECT_EQ(a->resources(), 100);

  b->Hit(Damage(nullptr, 50));
  a->SetResources(1);
  b->repairController->repairingSpeed = 224;  // 2.1 minerals in the first step
  b->Repair();
  Step();
  EXPECT_FALSE(b->isRepairing());
  // Two minerals fall due and only one is there: nothing is paid in part, and the injury stays as
  // it was.
  EXPECT_EQ(a->resources(), 1);
  EXPECT_FLOAT_EQ(b->injury(), 50);
  EXPECT_TRUE(b->repairController->repairDrones().empty());
  EXPECT_EQ(b->repairController->repairingBalance(), 0);
}

TEST_F(BuildingsTest, RepairDronesStartHiddenOnAHiddenBuildingEvenWhenThePoolGaveThemShown) {
  Faction* a = MakeArmy();
  Building* b = Spawn<Building>(workshop, a, {10, 0, 10});
  b->Hit(Damage(nullptr, 50));
  // New drones start shown, so in the first round the repair itself has to hide them. The later
  // rounds reuse drones from the pool.
  for (bool seen : {false, true, false}) {
    SCOPED_TRACE(seen);
    b->SetVisible(seen);
    // Sends the running drones back to the pool so that Repair starts afresh. In the first round
    // nothing is running, and the call must do no harm.
    b->repairController->Stop();
    b->Repair();
    ASSERT_EQ(b->repairController->repairDrones().size(), 2u);
    for (RepairDroneView* d : b->repairController->repairDrones()) EXPECT_EQ(static_cast<NoteDrone*>(d)->shown, seen);
  }
}

TEST_F(BuildingsTest, RepairDronesVisitEveryPointOncePerCycle) {
  Faction* a = MakeArmy();
  Building* b = Spawn<Building>(workshop, a, {10, 0, 10});
  b->Hit(Damage(nullptr, 50));
  b->Repair();
  auto drones = b->repairController->repairDrones();
  ASSERT_EQ(drones.size(), 2u);
  auto* first = static_cast<NoteDrone*>(drones[0]);
  auto* second = static_cast<NoteDrone*>(drones[1]);
  // The drones' points are theirs: asking for one leaves the battle's generator alone.
  engine::RandomGenerator before = engine::Random::Shared();
  // Plays the part of a drone that has finished: the controller answers by giving it another task,
  // which lands in tasks[1].
  first->done(first);
  EXPECT_EQ(engine::Random::Shared().NextU32(), before.NextU32());
  std::vector<Vector3> cycle{first->tasks[0], second->tasks[0], first->tasks[1]};
  for (const Vector3& p : b->repairController->points)
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), p), 1) << engine::ToString(p);
  // Hidden by the fog, the drones hide with the building.
  b->SetVisible(false);
  EXPECT_FALSE(first->shown);
  // A building authored without points still gets a place to repair.
  b->repairController->points.clear();
  first->done(first);
  first->done(first);
  // Tasks use the same coordinates as the points, so with no points left the fallback is the
  // origin.
  EXPECT_EQ(first->tasks.back(), Vector3::zero());
  b->Destroy();
  EXPECT_FALSE(first->gameObject().activeSelf());
}


// --- pooled reuse and callbacks that start again ---
TEST_F(BuildingsTest, ATurretReusedFromThePoolDoesNotFireFromItsCrate) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  a->AddEnemy(b);
  Turret* t = Spawn<Turret>(turret, a, {10, 0, 10});
  Unit* target = Spawn(dummy, b, {13, 0, 10});
  for (int i = 0; i < 20 && target->injury() == 0; ++i) Step();
  ASSERT_GT(target->injury(), 0);
  // Destroyed while it still has a target, the state that must not survive into its next use.
  t->Destroy();  // demolished while aiming at the dummy
  Turret* again = Unit::Instantiate<Turret>(turret, {10, 0, 10}, engine::Quaternion::identity());
  ASSERT_EQ(again, t);
  again->Init(a, BuildingContainer::Instantiate(crate, again->position(), again->rotation()));
  ASSERT_FALSE(again->initiated());
  const float before = target->injury();
  // Ten steps are 0.625 s of a fall that lasts one second.
  Frames(10);  // well inside the crate's fall
  EXPECT_FALSE(again->initiated());
  EXPECT_EQ(again->target(), nullptr);
  EXPECT_FLOAT_EQ(target->injury(), before) << "the turret fired from inside its crate";
}

TEST_F(BuildingsTest, AnUpgradeStartedAgainOnCompletionKeepsRunning) {
  Faction* a = MakeArmy();
  Spawn<Armory>(armory, a, {10, 0, 10});
  auto* mgr = a->upgradeManager;
  auto* armor = mgr->GetUpgrade(FactionUpgradeManager::Upgrade::Type::Armor);
  // A listener that queues the next level as soon as one finishes (paid by the caller).
  mgr->onUpgradeCompleted.Add([&](FactionUpgradeManager::Upgrade* u) {
    // Restarts the upgrade from inside its own completion event. If the manager cleared the
    // upgrade's state after calling its listeners, the new run would be lost and the level would
    // stay at 1.
    if (u->level < 2) mgr->StartUpgrade(u);
  });
  mgr->StartUpgrade(armor);
  Frames(static_cast<int>(6 / STEP));
  EXPECT_EQ(armor->level, 2) << "active=" << mgr->activeUpgrades().size() << " processing=" << armor->processing();
}

// The first projectile lands at once, inside the Shoot call, and the second half a second later.
struct ZeroThenLater : MechFireAnimation {
  bool isMultiFire() const override { return true; }
  std::vector<float> MultiFire(Unit*) override { return {0.0f, 0.5f}; }
};

TEST_F(BuildingsTest, ASalvoWhoseFirstShotKillsDoesNotHitTheUnitsNextLife) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  engine::Template weak{"Weak", [](engine::GameObject& g) {
    Unit* u = g.AddComponent<Unit>();
    u->health = 5;
  }};
  Unit* shooter = Spawn(dummy, a, {0, 0, 0});
  Unit* target = Spawn(weak, b, {3, 0, 0});
  auto* anim = shooter->gameObject().AddComponent<ZeroThenLater>();
  // 20 damage over two projectiles is 10 each, and the target has 5 health, so the first alone
  // kills it while the second is still on its way.
  HitController::Shoot(hits, target, shooter, 20, anim, true);
  EXPECT_FALSE(target->initiated());  // the first projectile killed it
  Unit* reborn = Spawn(weak, b, {30, 0, 30});
  ASSERT_EQ(reborn, target);
  // One second is past the second projectile's 0.5 s flight. The pool has returned the same
  // object, so a hit that knew its target only by pointer would strike the new unit.
  Frames(static_cast<int>(1 / STEP));
  EXPECT_EQ(reborn->injury(), 0) << "the dead unit's second projectile hit its next life";
}

}  // namespace
