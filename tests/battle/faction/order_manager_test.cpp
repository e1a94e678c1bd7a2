// Production queues: limits, ids as list positions, building order timers and
// their announcements, mech orders served by factories, cancellation, and order
// objects coming back from the pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/faction/FactionOrderManager.h"
#include "battle/battle_fixture.h"

namespace {

using Order = FactionOrderManager::MechOrder;
using BuildingOrder = FactionOrderManager::BuildingOrder;
using Lines = std::vector<std::string>;

/// Stands in for a factory: the manager only stores a factory as an identity and
/// hands its orders over through the order's fields, as the factory script does.
struct TestFactory {
  Unit::Kind kind = Unit::Kind::Ground;
  Order* order = nullptr;

  Factory* self() { return reinterpret_cast<Factory*>(this); }
  /// One of the factory's polling ticks, then its physics step.
  void Claim(FactionOrderManager& manager) {
    if (order) return;
    order = manager.GetAvailableMechOrder(kind);
    if (!order) return;
    order->factory = self();
    order->canceledCallback = [this](Order*) { order = nullptr; };
  }
  void Step(float deltaTime) {
    if (order && order->Update(deltaTime)) order = nullptr;
  }
  void Destroy() {
    if (!order) return;
    order->Stop();
    order = nullptr;
  }
};

class OrderManagerTest : public ::testing::Test, public BattleFixture {
 protected:
  void SetUp() override {
    faction = MakeFaction();
    manager = faction->orderManager;
    manager->onBuildingOrderAdded.Add([this](BuildingOrder* o) { Note("building added", o->id); });
    manager->onBuildingOrderUpdated.Add(
        [this](BuildingOrder* o) { Note(o->completed() ? "building done" : "building updated", o->id); });
    manager->onBuildingOrderRemoved.Add([this](BuildingOrder* o) { Note("building removed", o->id); });
    manager->onMechOrderAdded.Add([this](Order* o) { Note("mech added", o->id); });
    manager->onMechOrderUpdated.Add([this](Order* o) { Note("mech updated", o->id); });
    manager->onMechOrderCompleted.Add([this](Order* o) { Note("mech completed", o->id); });
    manager->onMechOrderCanceled.Add([this](Order* o) { Note("mech canceled", o->id); });
    manager->onMechOrderRemoved.Add([this](Order* o) { Note("mech removed", o->id); });
  }
  void Note(const std::string& what, int id) { journal.push_back(what + " " + std::to_string(id)); }
  Lines Take() { return std::exchange(journal, {}); }
  std::vector<int> BuildingIds() const {
    std::vector<int> ids;
    for (auto* o : manager->buildingsOrders()) ids.push_back(o->id);
    return ids;
  }

  Faction* faction = nullptr;
  FactionOrderManager* manager = nullptr;
  Lines journal;
};

TEST_F(OrderManagerTest, BuildingListIsBoundedAndIdsAreRenumberedBeforeTheRemovalIsAnnounced) {
  EXPECT_TRUE(manager->isBuildingOrderAvailable());
  BuildingOrder* a = manager->AddBuildingOrder(1, 100, 1);
  BuildingOrder* b = manager->AddBuildingOrder(2, 50, 4);
  BuildingOrder* c = manager->AddBuildingOrder(2, 50, 4);
  EXPECT_EQ(Take(), (Lines{"building added 0", "building added 1", "building added 2"}));
  EXPECT_EQ(a->type, 1);
  EXPECT_EQ(a->price, 100);
  manager->UpdateBuildingOrders(1);  // a is finished and waits to be placed: it still counts
  EXPECT_TRUE(a->completed());
  EXPECT_FALSE(manager->isBuildingOrderAvailable());
  EXPECT_TRUE(manager->CheckBuildingOrder(1));
  EXPECT_FALSE(manager->CheckBuildingOrder(3));
  Take();

  std::vector<int> idsSeen;
  manager->onBuildingOrderRemoved.Add([&](BuildingOrder* removed) {
    idsSeen = BuildingIds();
    EXPECT_EQ(removed, a);
    EXPECT_EQ(removed->price, 100);  // the removed order still reads as it was
  });
  manager->RemoveBuildingOrder(0);
  EXPECT_EQ(idsSeen, (std::vector<int>{0, 1}));
  EXPECT_EQ(manager->buildingsOrders(), (std::vector<BuildingOrder*>{b, c}));
  EXPECT_TRUE(manager->isBuildingOrderAvailable());
  EXPECT_FALSE(manager->CheckBuildingOrder(1));
  EXPECT_EQ(manager->GetBuildingOrder(1), c);
  EXPECT_EQ(manager->GetBuildingOrder(2), nullptr);

  manager->RemoveBuildingOrder(5);  // off the list: nothing
  EXPECT_EQ(manager->buildingsOrders().size(), 2u);

  // The removed object is filed again, fresh.
  BuildingOrder* d = manager->AddBuildingOrder(4, 75, 2);
  EXPECT_EQ(d, a);
  EXPECT_EQ(d->id, 2);
  EXPECT_EQ(d->timer, 0);
  EXPECT_FALSE(d->completed());
}

TEST_F(OrderManagerTest, BuildingOrderIsAnnouncedOnEveryStepUpToTheOneItFinishesOn) {
  manager->AddBuildingOrder(0, 75, 1);  // four physics steps of 0.25 s
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ(Take(), (Lines{"building added 0", "building updated 0", "building updated 0", "building updated 0",
                           "building done 0"}));
  BuildingOrder* order = manager->GetBuildingOrder(0);
  EXPECT_EQ(order->progress(), 1);
  EXPECT_EQ(order->timer, 1);

  // A paused game holds the orders.
  manager->AddBuildingOrder(2, 50, 1);
  world.SetTimeScale(0);
  for (int i = 0; i < 3; ++i) world.Frame(0.25f);
  EXPECT_EQ(manager->GetBuildingOrder(1)->timer, 0);
  world.SetTimeScale(1);
  Step();
  EXPECT_EQ(manager->GetBuildingOrder(1)->progress(), 0.25f);
}

TEST_F(OrderManagerTest, MechOrdersWaitForAFactoryOfTheirKindAndAreServedInTurn) {
  Order* first = manager->AddMechOrder(Unit::Kind::Ground, 1, 2, 75, 2, 1);
  Order* air = manager->AddMechOrder(Unit::Kind::Air, 2, 0, 75, 2, 1);
  Order* second = manager->AddMechOrder(Unit::Kind::Ground, 0, 0, 40, 1, 0.5f);
  EXPECT_EQ(faction->supply(), 5);
  EXPECT_EQ(first->platform, 1);
  EXPECT_EQ(first->weapon, 2);
  EXPECT_EQ(first->price, 75);
  Take();

  TestFactory factory;
  factory.Claim(*manager);
  EXPECT_EQ(factory.order, first);
  EXPECT_EQ(first->factory, factory.self());
  EXPECT_EQ(manager->GetAvailableMechOrder(Unit::Kind::Ground), second);  // the first is taken
  factory.Claim(*manager);                                             // a busy factory takes nothing more
  EXPECT_EQ(factory.order, first);

  for (int i = 0; i < 3; ++i) factory.Step(0.25f);
  EXPECT_EQ(Take(), (Lines{"mech updated 0", "mech updated 0", "mech updated 0"}));
  EXPECT_EQ(first->progress(), 0.75f);

  int mechsSpawned = 0;
  manager->onMechOrderCompleted.Add([&](Order* o) {
    // The controller spawns the mech now; the reservation is already gone.
    EXPECT_EQ(faction->supply(), 3);
    EXPECT_EQ(o->factory, factory.self());
    ++mechsSpawned;
  });
  factory.Step(0.25f);
  EXPECT_EQ(Take(), (Lines{"mech completed 0", "mech removed 0"}));
  EXPECT_EQ(mechsSpawned, 1);
  EXPECT_EQ(factory.order, nullptr);
  EXPECT_EQ(first->factory, nullptr);  // released
  EXPECT_EQ(air->id, 0);               // renumbered
  EXPECT_EQ(second->id, 1);

  // The second ground order only on the factory's next tick.
  factory.Claim(*manager);
  EXPECT_EQ(factory.order, second);
  EXPECT_EQ(manager->GetAvailableMechOrder(Unit::Kind::Ground), nullptr);
  EXPECT_EQ(manager->GetAvailableMechOrder(Unit::Kind::Air), air);
}

TEST_F(OrderManagerTest, MechListIsBounded) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(manager->isMeshOrderAvailable());
    manager->AddMechOrder(Unit::Kind::Ground, 0, 0, 40, 1, 5);
  }
  EXPECT_FALSE(manager->isMeshOrderAvailable());
  manager->maxMechsOrders = 6;
  EXPECT_TRUE(manager->isMeshOrderAvailable());
}

TEST_F(OrderManagerTest, CancellingFreesTheFactoryInTheSameCallAndReleasesTheSupply) {
  Order* order = manager->AddMechOrder(Unit::Kind::Ground, 1, 1, 75, 2, 4);
  Order* next = manager->AddMechOrder(Unit::Kind::Ground, 0, 0, 40, 1, 4);
  TestFactory factory;
  factory.Claim(*manager);
  factory.Step(1);
  Take();
  std::vector<int> supplies;
  faction->onSupplyUpdated.Add([&](int supply, int) { supplies.push_back(supply); });
  manager->onMechOrderCanceled.Add([&](Order*) { EXPECT_EQ(factory.order, nullptr); });

  manager->CancelMechOrder(0);
  EXPECT_EQ(Take(), (Lines{"mech canceled 0", "mech removed 0"}));
  EXPECT_EQ(factory.order, nullptr);
  EXPECT_EQ(supplies, std::vector<int>{1});
  EXPECT_EQ(faction->supply(), 1);
  EXPECT_EQ(manager->mechsOrders(), std::vector<Order*>{next});
  EXPECT_EQ(next->id, 0);
  EXPECT_EQ(order->updatedCallback, nullptr);

  manager->CancelMechOrder(3);  // off the list: nothing
  EXPECT_EQ(manager->mechsOrders().size(), 1u);

  // A waiting order is cancelled the same way.
  manager->CancelMechOrder(0);
  EXPECT_TRUE(manager->mechsOrders().empty());
  EXPECT_EQ(faction->supply(), 0);
}

TEST_F(OrderManagerTest, AnOrderWhoseFactoryIsDestroyedResumesInTheNextFactory) {
  Order* order = manager->AddMechOrder(Unit::Kind::Air, 2, 2, 95, 2, 10);
  TestFactory lost{Unit::Kind::Air}, ground{Unit::Kind::Ground}, spare{Unit::Kind::Air};
  lost.Claim(*manager);
  lost.Step(6);
  lost.Destroy();
  EXPECT_EQ(order->factory, nullptr);
  EXPECT_EQ(order->progress(), 0.6f);
  ground.Claim(*manager);
  EXPECT_EQ(ground.order, nullptr);
  spare.Claim(*manager);
  EXPECT_EQ(spare.order, order);
  Take();
  spare.Step(4);
  EXPECT_EQ(Take(), (Lines{"mech completed 0", "mech removed 0"}));
}

TEST_F(OrderManagerTest, AnOrderFiledWhileAnotherIsRemovedIsAFreshObjectThatKeepsItsHandler) {
  // A controller that files the next order of a production loop as soon as one leaves.
  Order* refiled = nullptr;
  manager->onMechOrderRemoved.Add([&](Order* removed) {
    if (!refiled) refiled = manager->AddMechOrder(removed->kind, removed->platform, removed->weapon, 40, 1, 1);
  });
  Order* order = manager->AddMechOrder(Unit::Kind::Ground, 0, 0, 40, 1, 1);
  TestFactory factory;
  factory.Claim(*manager);
  factory.Step(1);
  ASSERT_NE(refiled, nullptr);
  EXPECT_NE(refiled, order);
  EXPECT_EQ(refiled->id, 0);
  EXPECT_NE(refiled->updatedCallback, nullptr);
  EXPECT_EQ(manager->mechsOrders(), std::vector<Order*>{refiled});
  EXPECT_EQ(faction->supply(), 1);

  // It runs to completion like any other, and the object removed first is reused next.
  factory.Claim(*manager);
  Take();
  factory.Step(1);
  EXPECT_EQ(Take(), (Lines{"mech completed 0", "mech removed 0"}));
  Order* again = manager->AddMechOrder(Unit::Kind::Ground, 0, 0, 40, 1, 1);
  EXPECT_EQ(again, order);
  EXPECT_EQ(again->timer, 0);
  EXPECT_EQ(again->factory, nullptr);
}

}  // namespace
