// Upgrade lines: levels, prices and times, armories joining and leaving, research
// run by armories, cancellation and the abort when the working armory is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/battle_fixture.h"

namespace {

using Upgrade = FactionUpgradeManager::Upgrade;
using Lines = std::vector<std::string>;

/// Stands in for an armory script on a building: claims, advances and, when it is
/// destroyed while working, aborts the research, as the armory does.
struct TestArmory {
  Building* building = nullptr;
  Upgrade* active = nullptr;

  // The building's own address serves as the armory's identity. The armoryOf hook in SetUp makes
  // the same cast, so the pointers compare equal, and nothing here reads through the result.
  Armory* self() { return reinterpret_cast<Armory*>(building); }
  void Claim(FactionUpgradeManager& manager) {
    if (active) return;
    active = manager.GetAvailableUpgrade();
    // The callback is how a cancelled line lets go of this armory. It captures this, so the
    // TestArmory must stay at one address while it holds a line; BuildArmory returns its copy
    // before anything is claimed.
    if (active) active->Start(self(), [this](Upgrade*) { active = nullptr; });
  }
  void Step(float deltaTime) {
    // Update returns true when the armory has nothing left to do, either because the level is
    // finished or because the line is no longer active.
    if (active && active->Update(deltaTime)) active = nullptr;
  }
  // Aborting comes before the building goes, so listeners hear of the aborted line first and of
  // the shorter armory list second.
  void Destroy() {
    if (active) active->Abort();
    active = nullptr;
    building->Destroy();
  }
};

class UpgradeManagerTest : public ::testing::Test, public BattleFixture {
 protected:
  void SetUp() override {
    // Each entry is a price and a research time: the first damage level costs 100 and takes 4
    // seconds.
    damageLevels.levels = {{100, 4}, {150, 6}, {200, 8}};
    // A single level, so one completed research exhausts the armor line.
    armorLevels.levels = {{80, 2}};
    armoryTechnology.name = "Armory";
    armoryTechnology.index = 3;

    engine::GameObject* o = world.CreateObject("Faction");
    faction = o->AddComponent<Faction>();
    manager = o->AddComponent<FactionUpgradeManager>();
    faction->upgradeManager = manager;
    manager->upgrades.resize(2);
    manager->upgrades[0].type = Upgrade::Type::Damage;
    manager->upgrades[0].data = &damageLevels;
    manager->upgrades[1].type = Upgrade::Type::Armor;
    manager->upgrades[1].data = &armorLevels;
    // The armory script kind is the buildings' own; here a building with the armory's technology stands in.
    manager->armoryOf = [this](Building* b) {
      // Only the technology pointer decides; a building with any other technology, or none, is not
      // an armory.
      return b->technology == &armoryTechnology ? reinterpret_cast<Armory*>(b) : nullptr;
    };
    faction->Init(nullptr, 1000, false);

    manager->onUpgradeUpdated.Add([this](Upgrade* u) { Note("updated", u); });
    manager->onUpgradeCompleted.Add([this](Upgrade* u) { Note("completed", u); });
    manager->onUpgradeAborted.Add([this](Upgrade* u) { Note("aborted", u); });
    manager->onArmoriesListUpdated.Add(
        [this](FactionUpgradeManager* m) { journal.push_back("armories " + std::to_string(m->armories().size())); });
  }
  // The level is read while the event is being raised, so "completed damage 1" also proves that
  // the level had already gone up by then.
  void Note(const std::string& what, Upgrade* u) {
    journal.push_back(what + (u->type == Upgrade::Type::Damage ? " damage " : " armor ") + std::to_string(u->level));
  }
  // Empties the journal as it returns it, so each check sees just the events since the previous
  // Take.
  Lines Take() { return std::exchange(journal, {}); }
  TestArmory BuildArmory() {
    Building* b = Unit::Instantiate<Building>(building, {}, engine::Quaternion::identity());
    // The technology has to be in place before Init hands the building to the faction, because
    // armoryOf recognises an armory by it at that moment.
    b->technology = &armoryTechnology;
    b->Init(faction);
    return TestArmory{b};
  }
  Upgrade* damage() { return manager->GetUpgrade(Upgrade::Type::Damage); }

  UnitUpgradeData damageLevels, armorLevels;
  BuildingTechnology armoryTechnology;
  Faction* faction = nullptr;
  FactionUpgradeManager* manager = nullptr;
  Lines journal;
};

TEST_F(UpgradeManagerTest, ArmoriesJoinAndLeaveWithTheirBuildings) {
  Spawn<Building>(building, faction);  // not an armory
  EXPECT_EQ(Take(), Lines{});
  TestArmory first = BuildArmory();
  TestArmory second = BuildArmory();
  EXPECT_EQ(Take(), (Lines{"armories 1", "armories 2"}));
  EXPECT_EQ(manager->armories(), (std::vector<Armory*>{first.self(), second.self()}));
  first.Destroy();
  EXPECT_EQ(Take(), Lines{"armories 1"});
  EXPECT_EQ(manager->armories(), std::vector<Armory*>{second.self()});
}

TEST_F(UpgradeManagerTest, ALevelIsResearchedByAnArmoryAndTheLineIsDoneAfterItsLastLevel) {
  Upgrade* line = damage();
  EXPECT_EQ(line->price(), 100);
  EXPECT_FALSE(line->processing());

  // Without an armory a started line waits.
  manager->StartUpgrade(line);
  EXPECT_EQ(manager->activeUpgrades(), std::vector<Upgrade*>{line});
  EXPECT_TRUE(line->processing());
  EXPECT_EQ(line->timer(), 4);
  EXPECT_EQ(line->progress(), 0);
  manager->StartUpgrade(line);  // already active: nothing
  EXPECT_EQ(manager->activeUpgrades().size(), 1u);

  TestArmory armory = BuildArmory();
  Take();
  armory.Claim(*manager);
  EXPECT_EQ(line->armory(), armory.self());
  // The line is still active, but an armory holds it, so a second armory would be offered nothing.
  EXPECT_EQ(manager->GetAvailableUpgrade(), nullptr);
  armory.Step(1);
  armory.Step(2);
  // Steps of 1 and 2 seconds out of 4 give 3 / 4 = 0.75.
  EXPECT_EQ(line->progress(), 0.75f);
  armory.Step(1);
  // The finishing step raises "completed" in place of "updated", so three steps leave three
  // entries.
  EXPECT_EQ(Take(), (Lines{"updated damage 0", "updated damage 0", "completed damage 1"}));
  EXPECT_EQ(line->level, 1);
  EXPECT_TRUE(manager->activeUpgrades().empty());
  EXPECT_EQ(armory.active, nullptr);
  EXPECT_EQ(line->armory(), nullptr);
  EXPECT_FALSE(line->processing());

  // The next levels cost and take what the table says.
  EXPECT_EQ(line->price(), 150);
  manager->StartUpgrade(Upgrade::Type::Damage);
  EXPECT_EQ(line->timer(), 6);
  armory.Claim(*manager);
  armory.Step(6);
  EXPECT_EQ(line->price(), 200);
  manager->StartUpgrade(line);
  armory.Claim(*manager);
  // The third level takes 8 seconds; the 2 left over from the step of 10 are dropped.
  armory.Step(10);  // a long step finishes the level, and only the one
  EXPECT_EQ(line->level, 3);
  EXPECT_TRUE(line->completed());
  EXPECT_EQ(line->progress(), 0);
  Take();

  manager->StartUpgrade(line);  // every level bought: nothing
  EXPECT_TRUE(manager->activeUpgrades().empty());
  EXPECT_FALSE(line->processing());
  armory.Claim(*manager);
  EXPECT_EQ(armory.active, nullptr);
}

TEST_F(UpgradeManagerTest, CancellingLetsTheArmoryGoAndRaisesNothing) {
  Upgrade* line = damage();
  manager->StartUpgrade(line);
  // Cancelling must also work with no armory attached, when there is no callback to run.
  manager->CancelUpgrade(line);  // no armory works on it yet
  EXPECT_TRUE(manager->activeUpgrades().empty());
  EXPECT_EQ(line->progress(), 0);
  EXPECT_FALSE(line->processing());

  TestArmory armory = BuildArmory();
  Take();
  manager->StartUpgrade(line);
  armory.Claim(*manager);
  armory.Step(1);
  Take();
  manager->CancelUpgrade(Upgrade::Type::Damage);
  // A cancel is silent towards the manager's listeners; the armory learns of it through the
  // callback it gave to Start.
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(armory.active, nullptr);
  EXPECT_EQ(line->armory(), nullptr);
  EXPECT_EQ(line->level, 0);
  EXPECT_TRUE(manager->activeUpgrades().empty());
  manager->CancelUpgrade(line);  // not active: nothing
  // Returning true makes Step drop its pointer, so an armory with a stale line frees itself on its
  // next step.
  EXPECT_EQ(line->Update(1), true);  // nothing left to do for an armory that still held it
}

TEST_F(UpgradeManagerTest, LosingTheArmoryAbortsTheResearchAndTheLevelStartsOverWhenStartedAgain) {
  Upgrade* line = damage();
  Upgrade* armor = manager->GetUpgrade(Upgrade::Type::Armor);
  TestArmory lost = BuildArmory();
  TestArmory other = BuildArmory();
  manager->StartUpgrade(line);
  manager->StartUpgrade(armor);
  // Claims follow the order in which the lines were started: damage goes to the first armory,
  // armor to the second.
  lost.Claim(*manager);
  other.Claim(*manager);
  EXPECT_EQ(line->armory(), lost.self());
  EXPECT_EQ(armor->armory(), other.self());  // both lines advance in parallel
  // 2.8 of 4 seconds is 0.7, compared with a tolerance because the division is done in floats.
  lost.Step(2.8f);
  EXPECT_NEAR(line->progress(), 0.7f, 1e-6f);
  Take();

  lost.Destroy();
  EXPECT_EQ(Take(), (Lines{"aborted damage 0", "armories 1"}));
  EXPECT_EQ(manager->activeUpgrades(), std::vector<Upgrade*>{armor});
  EXPECT_FALSE(line->processing());
  EXPECT_EQ(line->level, 0);
  // Armor is active but held by the other armory, and the aborted damage line has left the active
  // list, so nothing is on offer.
  EXPECT_EQ(manager->GetAvailableUpgrade(), nullptr);

  manager->StartUpgrade(line);  // paid again by the caller
  EXPECT_EQ(line->timer(), 4);
  EXPECT_EQ(line->progress(), 0);
  // Armor takes 2 seconds, so this one step completes it and frees the armory to claim the
  // restarted damage line.
  other.Step(2);
  EXPECT_EQ(armor->level, 1);
  other.Claim(*manager);
  EXPECT_EQ(other.active, line);
}

TEST_F(UpgradeManagerTest, LinesAreFoundByTypeAndALineWithoutDataHasNothingToBuy) {
  EXPECT_EQ(manager->GetUpgrade(0), damage());
  EXPECT_EQ(manager->GetUpgrade(1)->type, Upgrade::Type::Armor);
  EXPECT_EQ(manager->GetUpgrade(2), nullptr);
  // With no data there are no levels, so level 0 already counts as the end: the price is 0 and
  // StartUpgrade turns the line away.
  Upgrade empty;
  EXPECT_TRUE(empty.completed());
  EXPECT_EQ(empty.price(), 0);
  manager->StartUpgrade(&empty);
  EXPECT_TRUE(manager->activeUpgrades().empty());
}

}  // namespace
