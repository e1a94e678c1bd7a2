// The production screens in a human's battle, headless against the scripted
// corporation and through the gesture driver only: buildings bought from the
// buildings screen and dragged onto the battlefield, a mech designed from the
// constructor's tabs that walks from its factory to the rally point, an
// upgrade bought and cancelled, a damaged building repaired and a second
// refinery demolished from the building screen; then the battle won with those
// mechs, or, in a second run, surrender from the pause menu.
#include <gtest/gtest.h>

#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Armory.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/Refinery.h"
#include "game/services/Localizator.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "player/BattleScreens.h"
#include "player/ProductionScreens.h"
#include "player/RallyPoint.h"
#include "tests/player/player_battle.h"
#include "tests/support/gesture_driver.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using playertest::PlayerBattle;
using playertest::UnitsOf;
using playertest::WaitFor;
using Type = Building::Type;

class ProductionBattle : public ::testing::Test {
 protected:
  PlayerBattle b{[] {
    PlayerBattle::Options o;
    o.scripted = true;
    o.technologies = playertest::EveryTechnology();
    return o;
  }()};
  Driver driver{b.world, gestures::Mode::Touch};

  BuildingsScreen& buildings() const { return *dynamic_cast<BuildingsScreen*>(b.hud->buildingsScreen.get()); }

  /// Buys the buildings from the buildings screen, waits for their orders and drags each onto a free cell.
  void Build(std::initializer_list<Type> types) {
    driver.Tap(*b.hud->buildingButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "BuildingsScreen");
    for (Type t : types) {
      UIButton& button = *buildings().buttons[static_cast<size_t>(t)];
      ASSERT_FALSE(button.disable()) << static_cast<int>(t);
      driver.Tap(button);
    }
    driver.Tap(*buildings().closeButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "HUD");
    ActionPanel& panel = *b.hud->buildingsPanel;
    ASSERT_EQ(panel.activeButtons().size(), types.size());
    ASSERT_TRUE(WaitFor(driver, 120, [&] {
      for (auto* order : b.orders().buildingsOrders())
        if (!order->completed()) return false;
      return true;
    }));
    for (size_t i = 0; i < types.size(); ++i) {
      const size_t before = b.faction->units().size();
      Vector2 free{};
      ASSERT_TRUE(playertest::FreeHomeCell(*b.map, *b.player, driver, free));
      driver.Drag(driver.ScreenOf(*panel.GetButtonByIndex(0)), free, 12, 2);
      ASSERT_TRUE(WaitFor(driver, 20, [&] { return b.faction->units().size() > before; })) << "the crate opens";
    }
    EXPECT_TRUE(b.orders().buildingsOrders().empty());
  }

  /// Everything the screens offer, in turn, by gestures.
  void Produce() {
    ASSERT_TRUE(b.ok);
    HUD& hud = *b.hud;
    ASSERT_EQ(UnitsOf<Refinery>(b.faction).size(), 1u);
    Refinery* first = UnitsOf<Refinery>(b.faction).front();

    // A factory and a second refinery, then the armory the factory opens.
    Build({Type::Factory, Type::Refinery});
    ASSERT_EQ(UnitsOf<Factory>(b.faction).size(), 1u);
    ASSERT_EQ(UnitsOf<Refinery>(b.faction).size(), 2u);
    Build({Type::Armory});
    ASSERT_EQ(UnitsOf<Armory>(b.faction).size(), 1u);

    // The constructor: tracks and cannons each lack their laboratory; wheels with the gatling are built.
    auto& constructor = *dynamic_cast<ConstructorScreen*>(hud.constructorScreen.get());
    driver.Tap(*hud.constructorButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "ConstructorScreen");
    driver.Tap(*constructor.platformsTabs[1]);
    EXPECT_EQ(constructor.selectedPlatform, 1);
    EXPECT_EQ(constructor.infoView->stage(), InfoView::LIST_STAGE);
    EXPECT_TRUE(constructor.constructButton->disable());
    driver.Tap(*constructor.platformsTabs[0]);
    driver.Tap(*constructor.weaponsTabs[1]);
    EXPECT_EQ(constructor.selectedWeapon, 1);
    EXPECT_EQ(constructor.infoView->listView->listText->text(), Localizator::GetTextByTag("CannonLab"));
    driver.Tap(*constructor.weaponsTabs[0]);
    ASSERT_FALSE(constructor.constructButton->disable());
    const int mechs = static_cast<int>(UnitsOf<Mech>(b.faction).size());
    const int beforeMech = b.faction->resources();
    driver.Tap(*constructor.constructButton);
    EXPECT_EQ(b.faction->resources(), beforeMech - constructor.mechInfo.price);
    driver.Tap(*constructor.closeButton);
    driver.Wait(0.5f);
    ASSERT_TRUE(WaitFor(driver, 90, [&] { return static_cast<int>(UnitsOf<Mech>(b.faction).size()) == mechs + 1; }));
    RallyPoint& rally = *b.player->rallyPoint();
    const float reach = rally.offset * static_cast<float>(rally.maxRange);
    Mech* made = UnitsOf<Mech>(b.faction).back();
    EXPECT_LT(Vector3::Distance(made->position(), UnitsOf<Factory>(b.faction).front()->position()), 8) << "at the factory";
    EXPECT_TRUE(WaitFor(driver, 40, [&] { return Vector3::Distance(made->position(), rally.position()) < reach; }));

    // An upgrade bought and cancelled for its price.
    auto& upgrades = *dynamic_cast<UpgradesScreen*>(hud.upgradesScreen.get());
    FactionUpgradeManager::Upgrade* damage = b.faction->upgradeManager->GetUpgrade(0);
    driver.Tap(*hud.upgradeButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "UpgradesScreen");
    const int beforeUpgrade = b.faction->resources();
    UIButton& line = *upgrades.upgradesViews[0]->button;
    ASSERT_FALSE(line.disable());
    driver.Tap(line);
    EXPECT_TRUE(damage->processing());
    EXPECT_EQ(b.faction->resources(), beforeUpgrade - damage->price());
    driver.Wait(1);
    driver.Tap(line);
    EXPECT_FALSE(damage->processing());
    EXPECT_EQ(b.faction->resources(), beforeUpgrade);
    driver.Tap(*upgrades.closeButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "HUD");

    // The second refinery is tapped and demolished; the first, damaged, is tapped and repaired.
    auto& screen = *dynamic_cast<BuildingScreen*>(hud.buildingScreen.get());
    Refinery* second = UnitsOf<Refinery>(b.faction).back();
    ASSERT_NE(second, first);
    b.camera->SetPosition(second->position());
    driver.Wait(1);
    driver.Tap(second->position());
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "BuildingScreen");
    ASSERT_EQ(screen.building(), second);
    driver.Tap(*screen.destroyButton);
    EXPECT_TRUE(WaitFor(driver, 10, [&] { return UnitsOf<Refinery>(b.faction).size() == 1u; }));
    driver.Wait(3);
    ASSERT_TRUE(first->alive());
    first->SetHealthRate(0.5f);
    b.camera->SetPosition(first->position());
    driver.Wait(1);
    driver.Tap(first->position());
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "BuildingScreen");
    ASSERT_EQ(screen.building(), first);
    ASSERT_FALSE(screen.repairButton->disable());
    driver.Tap(*screen.repairButton);
    EXPECT_TRUE(first->isRepairing());
    driver.Wait(0.5f);
    EXPECT_EQ(b.state(), "HUD");
    const float damaged = first->hitPoints();
    EXPECT_TRUE(WaitFor(driver, 30, [&] { return first->hitPoints() > damaged; })) << "under repair";
  }

  /// Two depots for supply, the constructor's mechs up to the supply, then taps that send
  /// every mech at the nearest enemy building, then onto the enemy's base, until the battle is won.
  void Win() {
    HUD& hud = *b.hud;
    Build({Type::Depot, Type::Depot});
    auto& constructor = *dynamic_cast<ConstructorScreen*>(hud.constructorScreen.get());
    driver.Tap(*hud.constructorButton);
    driver.Wait(0.5f);
    ASSERT_EQ(b.state(), "ConstructorScreen");
    for (int i = 0; i < 120 && b.faction->availableSupply() > 0; ++i) {
      if (!constructor.constructButton->disable()) driver.Tap(*constructor.constructButton);
      driver.Wait(1);
    }
    driver.Tap(*constructor.closeButton);
    ASSERT_TRUE(WaitFor(driver, 240, [&] { return b.orders().mechsOrders().empty(); }));
    const size_t army = UnitsOf<Mech>(b.faction).size();
    EXPECT_GE(army, 8u);
    Faction* enemy = b.enemy();
    for (int round = 0; round < 200 && !b.scenario->completed() && !UnitsOf<Mech>(b.faction).empty(); ++round) {
      Vector3 centre;
      for (Mech* m : UnitsOf<Mech>(b.faction)) centre += m->position();
      centre /= static_cast<float>(UnitsOf<Mech>(b.faction).size());
      Building* target = nullptr;
      for (Building* building : UnitsOf<Building>(enemy))
        if (building->alive() && (!target || Vector3::SqrDistance(building->position(), centre) <
                                                 Vector3::SqrDistance(target->position(), centre)))
          target = building;
      // The buildings first, then the enemy's base itself, which a tap on its ground sends them to.
      ControlPoint* base = enemy->mainControlPoint();
      if (!target && !base) break;
      const Vector3 goal = target ? target->position() : base->position();
      b.camera->SetPosition(goal);
      driver.Wait(1);
      driver.Tap(*hud.unitsButton);
      driver.Tap(goal);
      driver.Wait(5);
    }
    std::printf("[ battle   ] %s with %zu of %zu mechs left after %.0f s of game time\n",
                b.scenario->completed() ? "won" : "unfinished", UnitsOf<Mech>(b.faction).size(), army,
                static_cast<double>(engine::Time::time()));
  }
};

TEST_F(ProductionBattle, APlayerBuildsDesignsUpgradesRepairsAndDemolishesThenWinsWithItsMechs) {
  Produce();
  if (HasFatalFailure()) return;
  Win();
  ASSERT_TRUE(b.scenario->completed());
  auto* final = dynamic_cast<FinalScreen*>(b.hud->finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), "Victory");
}

TEST_F(ProductionBattle, ASecondRunSurrendersFromThePauseMenu) {
  Produce();
  if (HasFatalFailure()) return;
  HUD& hud = *b.hud;
  // Surrender from the pause menu.
  driver.Tap(*hud.menuButton);
  driver.Frame(10);
  auto* menu = dynamic_cast<PauseMenuScreen*>(hud.menuScreen.get());
  driver.Tap(*menu->surrenderButton);
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_EQ(b.state(), "FinalScreen");
}

}  // namespace
