// The tutorial's stages one by one, each in a list of the test's own: when a
// stage completes, what it shows and sounds, what it listens to and what it
// ignores, and the one-second steps of the scenario between them.
#include <gtest/gtest.h>

#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/TechnologySet.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "content/battle/FactionTemplates.h"
#include "engine/audio/audio_system.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "player/BattleScreens.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "player/ProductionScreens.h"
#include "support/sound_fixture.h"
#include "tests/tutorial/tutorial_battle.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Vector3;
using tutorialtest::TutorialBattle;

const BuildingTechnology* BuildingNamed(const char* name) {
  return content::Technologies()->Find<BuildingTechnology>(name);
}

// Adds 1 for a unit whose dynamic_cast to Mech succeeds and 0 for the rest, so buildings in the
// faction's list are not counted.
int Mechs(Faction* f) {
  int n = 0;
  for (Unit* u : f->units()) n += dynamic_cast<Mech*>(u) != nullptr;
  return n;
}

/// A mech of the player's made at once near its base.
Mech* PlayerMech(TutorialBattle& b, Vector3 offset = {3, 0, 3}) {
  // The offset is taken from the main control point, not from the world's origin; a caller that
  // wants a world position has to subtract the base's position first, as the selection test does.
  return b.faction->constructor->ConstructMech(0, 0, b.faction->mainControlPoint()->position() + offset);
}

TEST(TutorialScenarioTest, AnEmptyStageListNeverStartsAStageNorEndsByItself) {
  // The prepare callback is where a test changes the scenario's stages and settings; here it
  // leaves the list empty before the first second has passed.
  TutorialBattle b({.prepare = [](TutorialBattle& t) { t.scenario->stages.clear(); }});
  ASSERT_TRUE(b.ok);
  b.Wait(30);
  EXPECT_EQ(b.scenario->stageIndex(), 0);
  EXPECT_FALSE(b.scenario->completed());
  // With no pending call of either name, the tutorial is standing still and not merely late.
  EXPECT_FALSE(b.scenario->IsInvoking("NextStage"));
  EXPECT_FALSE(b.scenario->IsInvoking("FinishScenario"));
}

TEST(TutorialScenarioTest, TheSetUpLocksTheBuildingsAndDemolitionAndHidesThePointer) {
  TutorialBattle b;
  ASSERT_TRUE(b.ok);
  // A set bit in the mask refuses the building type of that number. -1 has all bits set, so
  // nothing can be ordered until a stage opens a type.
  EXPECT_EQ(dynamic_cast<BuildingsScreen*>(b.hud->buildingsScreen.get())->availabilityMask, -1);
  EXPECT_TRUE(dynamic_cast<BuildingScreen*>(b.hud->buildingScreen.get())->destroyButton->disable());
  EXPECT_FALSE(b.pointer().show());
  EXPECT_EQ(b.scenario->factions, (std::vector<Faction*>{b.faction, b.enemy}));
  EXPECT_TRUE(b.enemy->controlPoints().empty()) << "the enemy holds no ground";
  EXPECT_TRUE(b.scenario->bots.empty());
  // The stages the scenario brings when no prepare callback replaces them.
  EXPECT_EQ(b.scenario->stages.size(), 5u);
}

// The clock of this test: at 0.9 s the index is 0, at 1.1 s it is 1, at 1.9 s still 1, at 2.1 s it
// is 2, and at 3.1 s the scenario is completed. Each wait stops 0.1 s short of a step or past it,
// so that frame rounding cannot decide the result.
TEST(TutorialScenarioTest, AStageMetAtItsStartStillWaitsTheSecondBeforeTheNextAndTheLastBeforeVictory) {
  TutorialBattle b({.prepare = [](TutorialBattle& t) {
    auto* building = t.OnlyStage<TutorialBuildingStage>();
    building->technology = BuildingNamed("Refinery");  // the player starts with one
    building->orderDescription = "Order a refinery.";
    auto* mechs = t.AddStage<TutorialMechStage>();
    mechs->mechsCount = 1;  // and with one mech
  }});
  ASSERT_TRUE(b.ok);
  b.Wait(0.9f);
  EXPECT_EQ(b.scenario->stageIndex(), 0);
  b.Wait(0.2f);
  EXPECT_EQ(b.scenario->stageIndex(), 1);
  // Null while the index is already 1: the index says how far the list has been walked, while the
  // current stage is set only as long as one is still waiting for the player.
  EXPECT_EQ(b.scenario->currentStage(), nullptr) << "completed inside its start";
  EXPECT_EQ(b.instruction(), "");
  b.Wait(0.8f);
  EXPECT_EQ(b.scenario->stageIndex(), 1);
  b.Wait(0.2f);
  // 2 equals the number of stages, so the list is used up, yet completion still takes one more
  // second.
  EXPECT_EQ(b.scenario->stageIndex(), 2);
  EXPECT_FALSE(b.scenario->completed());
  b.Wait(1);
  EXPECT_TRUE(b.scenario->completed());
  auto* final = dynamic_cast<FinalScreen*>(b.hud->finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), Localizator::GetTextByTag("Victory"));
}

TEST(TutorialScenarioTest, APausedGameHoldsTheTutorial) {
  TutorialBattle b;
  ASSERT_TRUE(b.ok);
  Game::SetPause(true);
  // Five seconds would cover several steps if paused time counted.
  b.Wait(5);
  EXPECT_EQ(b.scenario->stageIndex(), 0);
  Game::SetPause(false);
  // The wait again crosses one step only, so the index has to be exactly 1.
  b.Wait(1.1f);
  EXPECT_EQ(b.scenario->stageIndex(), 1);
}

// Runs a battle whose list holds a single factory stage up to the moment that stage is waiting for
// an order. A failed ASSERT in SetUp keeps the test body from running, so the tests may use the
// pointers without checking them.
class TutorialBuildingStageTest : public playertest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The starting resources have to pay for two factories ordered at once. The callback stores
    // the stage pointer while the battle is being constructed, before b itself is assigned, which
    // is why it works on t and not on b.
    b = std::make_unique<TutorialBattle>(TutorialBattle::Options{.resources = 1000, .prepare = [this](TutorialBattle& t) {
      stage = t.OnlyStage<TutorialBuildingStage>();
      stage->technology = BuildingNamed("Factory");
      stage->orderDescription = "Order a factory.";
      stage->buildDescription = "Place the factory.";
    }});
    ASSERT_TRUE(b->ok);
    sound = b->player->soundManager();
    ASSERT_NE(sound, nullptr);
    // Crosses the one-second step after which the first stage starts.
    b->Wait(1.1f);
    ASSERT_EQ(b->scenario->currentStage(), stage);
  }
  BuildingsScreen& screen() const { return *dynamic_cast<BuildingsScreen*>(b->hud->buildingsScreen.get()); }
  // Goes through the screen's click handler with the building type as the button's number, so the
  // availability mask is tested on the way; calling the order manager directly would pass it by.
  void Order() { screen().onButtonClicked(&screen(), static_cast<int>(Building::Type::Factory)); }
  /// The order button's tap: an unfinished order is cancelled and refunded.
  void Cancel(int index) { b->hud->buildingsPanel->onButtonClicked(b->hud->buildingsPanel.get(), index); }

  std::unique_ptr<TutorialBattle> b;
  // Points into the battle's own scenario; it must not be used once b is gone.
  TutorialBuildingStage* stage = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(TutorialBuildingStageTest, OnlyItsBuildingCanBeOrderedAndCancellingTheOrderBringsTheInstructionBack) {
  engine::AudioSystem audio(b->world);
  // All bits but the factory's are set: the one clear bit is the one type that may be ordered.
  EXPECT_EQ(screen().availabilityMask, ~(1 << static_cast<int>(Building::Type::Factory)));
  EXPECT_EQ(b->instruction(), "Order a factory.");
  EXPECT_EQ(Heard(*sound), Only(Sound::Notification));
  // A depot is refused by the mask.
  screen().onButtonClicked(&screen(), static_cast<int>(Building::Type::Depot));
  EXPECT_TRUE(b->faction->orderManager->buildingsOrders().empty());

  Order();
  ASSERT_EQ(b->faction->orderManager->buildingsOrders().size(), 1u);
  EXPECT_EQ(b->instruction(), "") << "the hint fades out";
  // Called only to empty what has been heard so far, so that the next check sees the sound of the
  // cancelling alone.
  Heard(*sound);
  Cancel(0);
  EXPECT_TRUE(b->faction->orderManager->buildingsOrders().empty());
  EXPECT_EQ(b->instruction(), "Order a factory.");
  EXPECT_EQ(Heard(*sound), Only(Sound::Notification));

  // One of two orders cancelled: the other is still on its way, nothing is said.
  Order();
  Order();
  ASSERT_EQ(b->faction->orderManager->buildingsOrders().size(), 2u);
  b->Wait(0.5f);
  // Emptied again, so that the check for silence covers nothing but the Cancel that follows.
  Heard(*sound);
  Cancel(0);
  EXPECT_EQ(b->faction->orderManager->buildingsOrders().size(), 1u);
  EXPECT_EQ(b->instruction(), "");
  EXPECT_TRUE(Heard(*sound).empty());
}

TEST_F(TutorialBuildingStageTest, AFinishedOrderAsksToPlaceItAndThePlacedBuildingCompletesTheStage) {
  engine::AudioSystem audio(b->world);
  Order();
  Heard(*sound);
  // The order stays in the list after it completes, until RemoveBuildingOrder takes it out. The
  // pointer is last read for its id in that very call and must not be used later.
  FactionOrderManager::BuildingOrder* order = b->faction->orderManager->buildingsOrders().front();
  // Waits for the order's own state and not for a fixed time; 60 s is only the limit after which
  // the test gives up.
  ASSERT_TRUE(b->WaitFor(60, [&] { return order->completed(); }));
  b->Wait(0.5f);
  EXPECT_EQ(b->instruction(), "Place the factory.");
  EXPECT_FALSE(Heard(*sound).count(Sound::Notification)) << "placing is asked for silently";
  // Another building joining is not the stage's.
  b->faction->constructor->ConstructBuilding(Building::Type::Depot, b->faction->mainControlPoint()->position() + Vector3{4, 0, -4}, false);
  // The depot belongs to the player too, so joining the faction is not enough: the building has to
  // be of the stage's technology.
  EXPECT_EQ(b->scenario->currentStage(), stage);
  // Placed (the controller's drop builds it in its crate).
  b->faction->orderManager->RemoveBuildingOrder(order->id);
  // No Wait stands between this call and the checks below: the stage completes while the building
  // is joining the faction.
  b->faction->constructor->ConstructBuilding(Building::Type::Factory, b->faction->mainControlPoint()->position() + Vector3{-4, 0, 4}, false);
  EXPECT_EQ(b->scenario->currentStage(), nullptr);
  // All types are locked again, so nothing more can be ordered between this stage and whatever
  // follows it.
  EXPECT_EQ(screen().availabilityMask, -1);
  EXPECT_EQ(b->instruction(), "");
  // The stage was the last in the list, so the pending call is the finishing one and victory is
  // still to come.
  EXPECT_TRUE(b->scenario->IsInvoking("FinishScenario"));
}

TEST(TutorialMechStageTest, ThreeAskedWithOneStandingShowsThePluralWithTwoThenTheSingleWithOne) {
  TutorialMechStage* stage = nullptr;
  TutorialBattle b({.prepare = [&](TutorialBattle& t) {
    stage = t.OnlyStage<TutorialMechStage>();
    // The count is the total the player must own, not the number to build. One mech stands
    // already, so 3 - 1 = 2 are asked for.
    stage->mechsCount = 3;
    stage->singleDescription = "Build {0} more mech.";
    stage->pluralDescription = "Build {0} more mechs; {0} to go.";
  }});
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(Mechs(b.faction), 1);
  b.Wait(1.1f);
  // Both places marked {0} are filled with the same remaining number.
  EXPECT_EQ(b.instruction(), "Build 2 more mechs; 2 to go.");
  ASSERT_NE(PlayerMech(b), nullptr);
  // Now 3 - 2 = 1 remains, which switches to the single text. It changes as the mech joins, with
  // no frame run in between.
  EXPECT_EQ(b.instruction(), "Build 1 more mech.");
  EXPECT_EQ(b.scenario->currentStage(), stage);
  // Placed on the other side of the base, so that it does not stand in the mech made before.
  ASSERT_NE(PlayerMech(b, {-3, 0, 3}), nullptr);
  EXPECT_EQ(b.scenario->currentStage(), nullptr);
  EXPECT_EQ(b.instruction(), "");
}

TEST(TutorialSelectionStageTest, PointsAtTheMechWithTheMostNeighboursAndEndsWhenItsGroupIsSelected) {
  TutorialSelectionStage* stage = nullptr;
  TutorialBattle b({.prepare = [&](TutorialBattle& t) {
    stage = t.OnlyStage<TutorialSelectionStage>();
    stage->description = "Select the group.";
  }});
  ASSERT_TRUE(b.ok);
  // A pair far from the first mech, toward the map's middle.
  ASSERT_EQ(Mechs(b.faction), 1);
  const Vector3 lonePosition = b.player->unitsController->mechsSelection->mechs().front()->position();
  const float half = static_cast<float>(b.map->data().size) / 2;
  // A unit vector from the lone mech to the middle cell; leading the pair inward keeps them from
  // being pushed over the map's edge.
  const Vector3 toward = (b.map->MapToWorldPoint(static_cast<int>(half), static_cast<int>(half), false) - lonePosition).normalized();
  const Vector3 base = b.faction->mainControlPoint()->position();
  // PlayerMech adds the base's position, so it is subtracted here: base + (lone + toward * 9 -
  // base) puts the mech 9 units from the lone one. The second stands at 9.5, half a unit from the
  // first, so each of the pair has the other as neighbour and the lone mech has none.
  Mech* first = PlayerMech(b, lonePosition + toward * 9 - base);
  Mech* second = PlayerMech(b, lonePosition + toward * 9.5f - base);
  ASSERT_TRUE(first && second);
  b.Wait(1.1f);
  EXPECT_EQ(b.instruction(), "Select the group.");
  // Both have one neighbour, so the tie goes to the one made earlier.
  EXPECT_EQ(stage->selectedMech(), first) << "the first of the pair in list order";
  EXPECT_EQ(b.pointer().target(), first);
  PlayerMechsSelection& selection = *b.player->unitsController->mechsSelection;
  // A group without the pointed mech is not it.
  std::vector<Mech*> lone;
  for (Mech* m : selection.mechs())
    if (m != first && m != second) lone.push_back(m);
  ASSERT_EQ(lone.size(), 1u);
  selection.SelectMechsGroup(lone[0]);
  EXPECT_EQ(b.scenario->currentStage(), stage);
  // The pointed mech need not be the one clicked: selecting its neighbour brings it in with the
  // group, and that is enough.
  selection.SelectMechsGroup(second);
  EXPECT_EQ(b.scenario->currentStage(), nullptr);
  EXPECT_FALSE(b.pointer().show());
  EXPECT_EQ(b.instruction(), "");
}

TEST(TutorialSelectionStageTest, WithNoMechItWaitsForThePlayersNextOne) {
  TutorialSelectionStage* stage = nullptr;
  TutorialBattle b({.prepare = [&](TutorialBattle& t) {
    stage = t.OnlyStage<TutorialSelectionStage>();
    stage->description = "Select the group.";
    // Without this the player would start with one mech, and the stage would have something to
    // point at from the beginning.
    t.player->spawnDefaultMech = false;
  }});
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(Mechs(b.faction), 0);
  b.Wait(1.1f);
  // Finding nobody to point at must neither complete the stage nor skip it.
  EXPECT_EQ(b.scenario->currentStage(), stage);
  EXPECT_EQ(stage->selectedMech(), nullptr);
  EXPECT_FALSE(b.pointer().show());
  Mech* mech = PlayerMech(b);
  ASSERT_NE(mech, nullptr);
  // Chosen as soon as it joins; the stage listens for new units and needs no frame to notice them.
  EXPECT_EQ(stage->selectedMech(), mech);
  EXPECT_EQ(b.pointer().target(), mech);
  // The pointed mech lost: none is left, the stage waits again.
  mech->Destroy();
  EXPECT_EQ(stage->selectedMech(), nullptr);
  Mech* next = PlayerMech(b);
  // The waiting can repeat: a loss leads back to the state with no mech, and the next one to join
  // is taken as before.
  EXPECT_EQ(stage->selectedMech(), next);
  // A group of one counts as the pointed mech's group.
  b.player->unitsController->mechsSelection->SelectMechsGroup(next);
  EXPECT_EQ(b.scenario->currentStage(), nullptr);
}

TEST(TutorialCaptureStageTest, TheNearestPointNotThePlayersIsMarkedAndACaptureByTheEnemyIsIgnored) {
  TutorialCaptureStage* stage = nullptr;
  TutorialBattle b({.prepare = [&](TutorialBattle& t) {
    stage = t.OnlyStage<TutorialCaptureStage>();
    stage->description = "Capture the point.";
  }});
  ASSERT_TRUE(b.ok);
  b.Wait(1.1f);
  ControlPoint* target = stage->target();
  ASSERT_NE(target, nullptr);
  const Vector3 home = b.faction->mainControlPoint()->position();
  // Points with no owner take part as well as the enemy's, since only the player's own are left
  // out. Squared distances keep the same order as real ones, and an equally distant point is
  // accepted.
  for (ControlPoint* p : b.map->controlPoints)
    if (p->faction() != b.faction) {
      EXPECT_LE((target->position() - home).sqrMagnitude(), (p->position() - home).sqrMagnitude());
    }
  EXPECT_EQ(b.instruction(), "Capture the point.");
  EXPECT_TRUE(b.pointer().show());
  // The pointer marks a place here and follows no object, so its target stays null while its
  // position is set.
  EXPECT_EQ(b.pointer().target(), nullptr);
  EXPECT_EQ(b.pointer().position(), (target->position() + Vector3{0, 0.25f, 0}));
  EXPECT_EQ(b.pointer().area(), 0.25f);
  // Two changes of owner that must not count: to the enemy, then to nobody. The point is left
  // neutral, so the capture below is a real change to the player.
  target->SetFaction(b.enemy);
  target->SetFaction(nullptr);
  EXPECT_EQ(b.scenario->currentStage(), stage);
  target->SetFaction(b.faction);
  EXPECT_EQ(b.scenario->currentStage(), nullptr);
  EXPECT_FALSE(b.pointer().show());
}

TEST(TutorialDestroyStageTest, TheStationLandsOnTheFirstUnseenSpotOrTheLastWhenAllAreSeenAndItsLossEndsTheStage) {
  // Each pass builds a battle of its own, since the mechs and the fog of one would spoil the
  // other.
  for (bool allSeen : {false, true}) {
    SCOPED_TRACE(allSeen ? "every spot seen" : "spots unseen");
    TutorialDestroyStage* stage = nullptr;
    TutorialBattle b({.prepare = [&](TutorialBattle& t) {
      stage = t.OnlyStage<TutorialDestroyStage>();
      stage->description = "Destroy the station.";
    }});
    ASSERT_TRUE(b.ok);
    const std::vector<Map::Point>& spots = b.map->data().spots;
    ASSERT_GE(spots.size(), 2u);
    if (allSeen) {
      // One mech on each spot lifts the fog there before the stage starts and chooses.
      for (const Map::Point& s : spots)
        ASSERT_NE(b.faction->constructor->ConstructMech(0, 0, b.map->MapToWorldPoint(s, true)), nullptr);
    }
    b.Wait(1.1f);
    Building* station = stage->target();
    ASSERT_NE(station, nullptr);
    // The last spot is the fallback. Otherwise the first spot without visibility wins: with spot 0
    // seen and spot 1 in fog, expected becomes 1 whatever the later spots are. The fog is read
    // after the stage has chosen, a fraction of a second later.
    size_t expected = spots.size() - 1;
    if (!allSeen)
      for (size_t i = 0; i < spots.size(); ++i)
        if (!b.map->fogController->GetVisibility(b.map->MapToWorldPoint(spots[i], false))) {
          expected = i;
          break;
        }
    // Compared as map cells, so the height of the station does not matter.
    EXPECT_EQ(b.map->WorldToMapPoint(station->position()), spots[expected]);
    EXPECT_EQ(b.instruction(), "Destroy the station.");
    EXPECT_EQ(b.pointer().target(), station);
    ASSERT_EQ(b.scenario->enemyController->mechs.size(), 1u) << "its guard";
    // The guard is left alive: losing the station alone completes the stage.
    station->Destroy();
    EXPECT_EQ(b.scenario->currentStage(), nullptr);
    EXPECT_FALSE(b.pointer().show());
    EXPECT_EQ(b.instruction(), "");
  }
}

TEST(TutorialDestroyStageTest, ASpotTheArmyCannotWalkToIsPassedOver) {
  // With water closer to the spots than the shipped map lets it come, this map's first spot lies
  // in a corner that water and the plateau cut off from the base.
  TutorialDestroyStage* stage = nullptr;
  // The seed and the water offset together give the map this test relies on; changing either moves
  // the spots. The offset is set in the callback because the map is made from the config
  // afterwards.
  TutorialBattle b({.seed = 2, .prepare = [&](TutorialBattle& t) {
    t.scenario->mapConfig.spots.waterOffset = 4;
    stage = t.OnlyStage<TutorialDestroyStage>();
    stage->description = "Destroy the station.";
  }});
  ASSERT_TRUE(b.ok);
  const std::vector<Map::Point>& spots = b.map->data().spots;
  ASSERT_GE(spots.size(), 2u);
  // Pins the generated map. If generation changes, the test stops here and not at a puzzling
  // station position further down; a new seed with a cut-off first spot is then needed.
  ASSERT_EQ(spots[0], (Map::Point{5, 5}));
  b.Wait(1.1f);
  EXPECT_FALSE(stage->Reachable(b.map->MapToWorldPoint(spots[0], true)));
  ASSERT_TRUE(stage->Reachable(b.map->MapToWorldPoint(spots[1], true)));
  // Spot 1 is both reachable and unseen, so it is the first to meet both conditions and the only
  // right answer; without these two checks the last line could pass or fail for another reason.
  ASSERT_FALSE(b.map->fogController->GetVisibility(b.map->MapToWorldPoint(spots[1], false)));
  ASSERT_NE(stage->target(), nullptr);
  EXPECT_EQ(b.map->WorldToMapPoint(stage->target()->position()), spots[1]);
}

}  // namespace
