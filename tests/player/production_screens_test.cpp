// The production screens over a headless battle: the buildings screen's button
// states, the constructor's reasons in order, the upgrade lines' bars and
// buttons, the building screen's repair button and its closing, the tree's
// lines, and the controller refusing what the screens would no longer offer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/UnitUpgradeData.h"
#include "battle/units/Building.h"
#include "battle/units/Refinery.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/UIFactory.h"
#include "game/services/Localizator.h"
#include "map/BuildingGrid.h"
#include "map/Map.h"
#include "player/ProductionScreens.h"
#include "presentation/UnitStatusBar.h"
#include "tests/player/player_battle.h"
#include "ui/UIButtonViews.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Vector3;
using playertest::PlayerBattle;
using Type = Building::Type;
using content::ui::LookOf;

/// Every laboratory, platform and weapon open to the player, beyond its tree's defaults.
PlayerBattle::Options Researched() {
  // Only the technologies are changed; the remaining options keep the defaults of
  // PlayerBattle::Options.
  PlayerBattle::Options o;
  o.technologies = playertest::EveryTechnology();
  return o;
}

// Each test gets a fixture of its own, so buildings destroyed, orders queued or resources changed
// in one never reach another. The screen accessors dereference their casts directly, so they need
// the HUD to hold these concrete screen types.
class ProductionScreensTest : public ::testing::Test {
 protected:
  PlayerBattle b{Researched()};
  // A fatal failure here makes gtest skip the test's body, so the tests may use the battle without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(b.ok); }

  BuildingsScreen& buildings() const { return *dynamic_cast<BuildingsScreen*>(b.hud->buildingsScreen.get()); }
  ConstructorScreen& constructor() const {
    return *dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
  }
  UpgradesScreen& upgrades() const { return *dynamic_cast<UpgradesScreen*>(b.hud->upgradesScreen.get()); }
  BuildingScreen& building() const { return *dynamic_cast<BuildingScreen*>(b.hud->buildingScreen.get()); }
  // The numeric value of the building type serves as the technology index here and as the button
  // index in Look and Button, so the three must stay aligned. The result is null for a type the
  // faction does not have.
  const BuildingTechnology* Technology(Type t) const {
    return b.faction->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(t));
  }
  UIBuildingButtonView* Look(Type t) const {
    return LookOf<UIBuildingButtonView>(buildings().buttons[static_cast<size_t>(t)].get());
  }
  UIButton& Button(Type t) const { return *buildings().buttons[static_cast<size_t>(t)]; }

  Building* Stand(Type type) const { return b.Stand(type); }
  // One world frame follows Show, so tests read the screen after it has had a chance to update.
  void Open(UIScreen& screen) {
    screen.Show();
    b.world.Frame(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) b.world.Frame();
  }
};

TEST_F(ProductionScreensTest, EachBuildingIsLockedMaskedHeldByTheQueueOrThePurseOrEnabled) {
  ASSERT_NE(Technology(Type::Factory), nullptr);
  ASSERT_NE(Technology(Type::Armory), nullptr);
  const int factoryPrice = Technology(Type::Factory)->price;
  const engine::Color white = buildings().defaultColor, red = buildings().noMoneyColor;
  // In mask, bit i makes the button of building type i unavailable: a mask of 1 << Factory locks
  // the factory, while 1 << Depot leaves it alone. The value -1 has every bit set.
  struct Case {
    const char* name;
    int mask, queued, resources;
    Type type;
    int state;
    bool disabled;
    engine::Color price;
    std::string message;
  };
  const std::string full = "No available orders slots";
  using V = UIBuildingButtonView;
  // The two blocks on an unlocked building show in different places: a full queue gives a message,
  // a lack of minerals gives only a red price. The last case has both, so neither may hide the
  // other. Locked and masked buttons keep the white price and no message.
  const Case cases[] = {
      {"affordable with a free slot", 0, 0, 1500, Type::Factory, V::DEFAULT, false, white, ""},
      {"its requirement missing", 0, 0, 1500, Type::Armory, V::UNAVAILABLE, true, white, ""},
      {"masked by the tutorial", -1, 0, 1500, Type::Factory, V::UNAVAILABLE, true, white, ""},
      {"masked, its bit alone", 1 << static_cast<int>(Type::Factory), 0, 1500, Type::Factory, V::UNAVAILABLE, true,
       white, ""},
      {"another bit masked", 1 << static_cast<int>(Type::Depot), 0, 1500, Type::Factory, V::DEFAULT, false, white, ""},
      {"the queue full", 0, 3, 1500, Type::Factory, V::DISABLED, true, white, full},
      {"minerals short", 0, 0, factoryPrice - 1, Type::Factory, V::DISABLED, true, red, ""},
      {"both", 0, 3, factoryPrice - 1, Type::Factory, V::DISABLED, true, red, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's battle only supplies the price and the colours. Every case runs in a battle of
    // its own, so its mask and queued depots cannot leak into the next one.
    PlayerBattle battle(Researched());
    ASSERT_TRUE(battle.ok);
    auto& screen = *dynamic_cast<BuildingsScreen*>(battle.hud->buildingsScreen.get());
    screen.availabilityMask = c.mask;
    // The queue is filled before the resources are set, so the purse holds exactly the case's
    // amount when the screen opens, whatever the orders did to it. Three orders are enough to use
    // up the slots.
    for (int i = 0; i < c.queued; ++i)
      battle.orders().AddBuildingOrder(static_cast<int>(Type::Depot), 0, 1000);
    battle.faction->SetResources(c.resources);
    screen.Show();
    battle.world.Frame(1);
    UIButton& button = *screen.buttons[static_cast<size_t>(c.type)];
    auto* look = LookOf<UIBuildingButtonView>(&button);
    EXPECT_EQ(look->state(), c.state);
    EXPECT_EQ(button.disable(), c.disabled);
    EXPECT_EQ(look->priceLabel->color(), c.price);
    EXPECT_EQ(screen.infoView->message(), c.message);
    // With all bits set the check widens from the case's own button to every one on display; empty
    // entries and inactive buttons are passed over.
    if (c.mask == -1)
      for (const auto& other : screen.buttons) {
        if (other && other->activeSelf()) {
          EXPECT_EQ(LookOf<UIBuildingButtonView>(other.get())->state(), V::UNAVAILABLE);
        }
      }
  }
}

TEST_F(ProductionScreensTest, ButtonsCarryTheLocalisedNameAndPriceAndOnlyTheFactionsBuildingsStay) {
  for (size_t i = 0; i < buildings().buttons.size(); ++i) {
    const auto* t = b.faction->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(i));
    UIButton& button = *buildings().buttons[i];
    // A null technology at index i means the faction lacks that building, and its button must be
    // inactive. The label checks below need the technology, hence the early continue.
    EXPECT_EQ(button.activeSelf(), t != nullptr) << i;
    if (!t) continue;
    auto* look = LookOf<UIBuildingButtonView>(&button);
    EXPECT_EQ(look->headerLabel->text(), Localizator::GetTextByTag(t->name));
    EXPECT_EQ(look->priceLabel->text(), "$" + std::to_string(t->price));
    EXPECT_NE(look->iconView->texture(), nullptr) << "drawn at Init";
  }
  // This battle uses the default options instead of Researched(), so only the technologies its
  // tree starts with are open.
  PlayerBattle plain;
  ASSERT_TRUE(plain.ok);
  EXPECT_FALSE(dynamic_cast<BuildingsScreen*>(plain.hud->buildingsScreen.get())->buttons[4]->activeSelf())
      << "a laboratory not researched has no button";
  // Nor can its design be ordered, even when selected by hand past its disabled tab.
  auto& designs = *dynamic_cast<ConstructorScreen*>(plain.hud->constructorScreen.get());
  ASSERT_NE(plain.Stand(Type::Factory), nullptr);
  designs.Show();
  plain.world.Frame(1);
  // The design selected at first can be built once the factory stands. That makes the weapon
  // picked below the only change that can disable the button.
  EXPECT_FALSE(designs.constructButton->disable());
  EXPECT_TRUE(designs.weaponsTabs[1]->disable());
  designs.SelectComponents(0, 1);
  EXPECT_TRUE(designs.constructButton->disable());
}

TEST_F(ProductionScreensTest, TheBuildingsScreenRefreshesWhileShownWhenABuildingIsAddedOrLost) {
  Open(buildings());
  EXPECT_TRUE(Button(Type::Armory).disable());
  // The armory requires a factory, so its button follows this one building: locked before it
  // stands, free while it does, locked again once it is gone.
  Building* factory = Stand(Type::Factory);
  ASSERT_NE(factory, nullptr);
  EXPECT_FALSE(Button(Type::Armory).disable());
  // No frame is run between this call and the checks, so the screen has to refresh as part of the
  // loss itself and not on a later update.
  factory->Destroy();
  EXPECT_TRUE(Button(Type::Armory).disable()) << "refreshed on the loss";
  EXPECT_EQ(Look(Type::Armory)->state(), UIBuildingButtonView::UNAVAILABLE);
}

TEST(LineConnectorTest, LinesShowOnlyTowardsButtonsThatStayAndTheStemOnlyWithALine) {
  engine::World world;
  engine::GameObject& root = *world.CreateObject("root");
  // The connector works on plain containers, so empty groups can play both the buttons and the
  // lines, without a HUD or a battle.
  auto element = [&](const char* name) { return content::ui::AddGroup(&root.transform(), name); };
  auto* connector = content::ui::CreateElementObject(&root.transform(), "lines")->AddComponent<LineConnector>();
  UIContainer *stem = element("stem"), *toA = element("toA"), *toB = element("toB");
  UIContainer *a = element("a"), *bButton = element("b");
  connector->rootConnector = stem;
  // Each entry pairs a button with the line that leads to it. Here a is active and b is not, so
  // after Init only toA may appear.
  connector->connections = {{a, toA, false}, {bButton, toB, false}};
  bButton->SetActive(false);
  connector->Init();
  connector->SetShow(true);
  EXPECT_TRUE(toA->show());
  EXPECT_FALSE(toB->show());
  EXPECT_TRUE(stem->show());
  connector->SetShow(false);
  EXPECT_FALSE(toA->show());
  EXPECT_FALSE(stem->show());
  // With both buttons now inactive, Init runs again so the connector can take in the change before
  // it is shown.
  a->SetActive(false);
  connector->Init();
  connector->SetShow(true);
  EXPECT_FALSE(stem->show()) << "no line left to lead to";
}

TEST_F(ProductionScreensTest, TheConstructorGivesTheFirstReasonThatApplies) {
  // Cannon on wheels: its laboratory, then the platform's factory.
  constructor().SelectComponents(0, 1);
  Open(constructor());
  InfoView& info = *constructor().infoView;
  // Missing buildings are given as a list, one per line, in a stage separate from the single
  // messages tested further down. The laboratory comes before the factory.
  EXPECT_EQ(info.stage(), InfoView::LIST_STAGE);
  EXPECT_EQ(info.listView->listText->text(),
            Localizator::GetTextByTag("CannonLab") + "\n" + Localizator::GetTextByTag("Factory"));
  EXPECT_TRUE(constructor().constructButton->disable());

  ASSERT_NE(Stand(Type::Factory), nullptr);
  // This design needs nothing but the factory that now stands, so the list of missing buildings is
  // out of the way and the remaining reasons can be tested alone.
  constructor().SelectComponents(0, 0);
  const Mech::Info design = constructor().mechInfo;
  ASSERT_GT(design.supply, 0);
  // The supply already in use is read from the battle, and the limits below are set relative to
  // it, so most cases do not depend on how many units it starts with.
  const int taken = b.faction->supply();
  struct Case {
    const char* name;
    int orders, basedSupply, maxSupply, resources;
    std::string message;
  };
  // The order checked is slot, supply, minerals. For the supply, suppose 4 is taken and the design
  // needs 2. A maxSupply of 4 leaves no room under the cap. A basedSupply of 5 with a maxSupply of
  // 16 fits the cap but is one short of the 6 needed, which gives the other message; a basedSupply
  // of 6 is just enough.
  const Case cases[] = {
      {"everything there", 0, 20, 20, 1500, ""},
      {"no mech slot", 5, 100, 100, 1500, "No available orders slots"},
      {"the hard cap reached", 0, 100, taken, 1500, "Units capacity reached"},
      {"the limit below the cap", 0, taken + design.supply - 1, taken + design.supply + 10, 1500,
       "Not enough supplies"},
      {"the supply just there", 0, taken + design.supply, 100, design.price, ""},
      {"minerals short", 0, 100, 100, design.price - 1, "Not enough minerals"},
      {"slot before supply", 5, 100, taken, 0, "No available orders slots"},
      {"supply before minerals", 0, 100, taken, 0, "Units capacity reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These cases share one battle, so the orders of the previous case are cancelled first, from
    // the back until none is left. The resources are set after that, which overwrites anything
    // cancelling or adding did to them.
    FactionOrderManager& orders = b.orders();
    while (!orders.mechsOrders().empty()) orders.CancelMechOrder(static_cast<int>(orders.mechsOrders().size()) - 1);
    for (int i = 0; i < c.orders; ++i) orders.AddMechOrder(Mech::Info{});
    b.faction->basedSupply = c.basedSupply;
    b.faction->maxSupply = c.maxSupply;
    b.faction->SetResources(c.resources);
    // The faction's fields are written directly, so the screen is told to recompute by hand.
    constructor().UpdateInfo();
    EXPECT_EQ(info.message(), c.message);
    EXPECT_EQ(info.stage(), c.message.empty() ? InfoView::HIDE_STAGE : InfoView::MESSAGE_STAGE);
    // The button and the message must agree: it is disabled exactly when there is a reason to
    // show.
    EXPECT_EQ(constructor().constructButton->disable(), !c.message.empty());
  }
}

TEST_F(ProductionScreensTest, TheConstructorShowsTheDesignsParametersPriceAndTabs) {
  ASSERT_NE(Stand(Type::Factory), nullptr);
  Open(constructor());
  for (int weapon : {0, 2}) {
    constructor().SelectComponents(0, weapon);
    // The expected values come from the faction's own constructor for the same platform and
    // weapon, so a change of balance data does not break the test.
    const Mech::Info info = b.faction->constructor->GetMechInfo(0, weapon);
    auto value = [](const engine::Ref<UIParamField>& p) { return p->valueLabel->text(); };
    EXPECT_EQ(value(constructor().damageParam), std::to_string(std::lrint(info.damage)));
    EXPECT_EQ(value(constructor().armorParam), std::to_string(std::lrint(info.health)));
    // Speed is shown in tenths, rounded to a whole number: 1.23 reads as 12.
    EXPECT_EQ(value(constructor().speedParam), std::to_string(std::lrint(info.speed * 10)));
    // The array is indexed by the numeric value of weaponKind, so its order has to match that
    // enum.
    const char* targets[] = {"Any", "Gnd", "Air"};
    EXPECT_EQ(value(constructor().targetParam), targets[static_cast<int>(info.weaponKind)]);
    EXPECT_EQ(LookOf<UITextButtonView>(constructor().constructButton.get())->text(), "$" + std::to_string(info.price));
    for (size_t i = 0; i < constructor().weaponsTabs.size(); ++i)
      EXPECT_EQ(constructor().weaponsTabs[i]->selected(), static_cast<int>(i) == weapon);
    EXPECT_TRUE(constructor().platformsTabs[0]->selected());
  }
  // The choice stays between openings.
  constructor().Close();
  // These frames let the screen finish closing before it is opened again.
  Frames(20);
  Open(constructor());
  EXPECT_EQ(constructor().selectedWeapon, 2);
}

TEST_F(ProductionScreensTest, ALaboratoryLostWhileTheConstructorIsOpenDisablesConstructAndTheControllerRefusesIt) {
  ASSERT_NE(Stand(Type::Factory), nullptr);
  Building* lab = Stand(Type::CannonLab);
  ASSERT_NE(lab, nullptr);
  Open(constructor());
  constructor().SelectComponents(0, 1);
  EXPECT_FALSE(constructor().constructButton->disable());
  // This is a copy taken while the laboratory still stood, so it stays a complete design after the
  // loss.
  const Mech::Info design = constructor().mechInfo;
  lab->Destroy();
  EXPECT_TRUE(constructor().constructButton->disable()) << "refreshed on the loss";
  // The factory still stands, so the laboratory is the only entry.
  EXPECT_EQ(constructor().infoView->listView->listText->text(), Localizator::GetTextByTag("CannonLab"));
  // The design raised as it was offered a moment ago is neither paid for nor ordered.
  const int before = b.faction->resources();
  // Raising the event directly bypasses the disabled button, so the refusal has to come from the
  // code that handles it.
  constructor().onConstructClicked(&constructor(), design);
  EXPECT_TRUE(b.orders().mechsOrders().empty());
  EXPECT_EQ(b.faction->resources(), before);
  // Nor is a design beyond the free supply.
  b.faction->maxSupply = b.faction->supply();
  // Weapon 0 needs no laboratory, which leaves the supply as the only obstacle.
  const Mech::Info gatling = b.faction->constructor->GetMechInfo(0, 0);
  constructor().onConstructClicked(&constructor(), gatling);
  EXPECT_TRUE(b.orders().mechsOrders().empty());
  // Once the cap is raised the very same call is accepted, which shows that the earlier refusal
  // came from the supply and not from a handler that ignores everything.
  b.faction->maxSupply = 20;
  constructor().onConstructClicked(&constructor(), gatling);
  EXPECT_EQ(b.orders().mechsOrders().size(), 1u);
}

TEST_F(ProductionScreensTest, TheControllerRefusesABuildingTheScreenWouldShowLockedOrMasked) {
  const int before = b.faction->resources();
  // No factory stands yet, so the armory's requirement is missing. The next click fails for the
  // other reason: the factory itself is allowed but masked.
  buildings().onButtonClicked(&buildings(), static_cast<int>(Type::Armory));
  buildings().availabilityMask = 1 << static_cast<int>(Type::Factory);
  buildings().onButtonClicked(&buildings(), static_cast<int>(Type::Factory));
  EXPECT_TRUE(b.orders().buildingsOrders().empty());
  EXPECT_EQ(b.faction->resources(), before);
  // Clearing the mask and repeating the click proves that the mask alone held the factory back.
  buildings().availabilityMask = 0;
  buildings().onButtonClicked(&buildings(), static_cast<int>(Type::Factory));
  EXPECT_EQ(b.orders().buildingsOrders().size(), 1u);
}

TEST_F(ProductionScreensTest, UpgradeLinesShowTheirLevelsAndTheirButton) {
  FactionUpgradeManager& manager = *b.faction->upgradeManager;
  FactionUpgradeManager::Upgrade* damage = manager.GetUpgrade(0);
  ASSERT_TRUE(damage && damage->data);
  UIUpgradeView& line = *upgrades().upgradesViews[0];
  EXPECT_EQ(line.levels.size(), damage->data->levels.size()) << "a bar per level";
  // The title is read anew at each call, because it changes between price, Cancel and Done as the
  // test goes on.
  auto title = [&] { return LookOf<UITextButtonView>(line.button.get())->text(); };
  Open(upgrades());
  EXPECT_EQ(upgrades().infoView->message(), "Required Armory");
  EXPECT_TRUE(line.button->disable());

  ASSERT_NE(Stand(Type::Armory), nullptr);
  Frames(2);
  EXPECT_EQ(upgrades().infoView->stage(), InfoView::HIDE_STAGE);
  EXPECT_FALSE(line.button->disable());
  // Starting from level 1 puts the research on the second bar, with a full bar before it and an
  // empty one after it. The upgrade therefore needs at least three levels.
  damage->level = 1;
  upgrades().onUpgradeButtonClicked(&upgrades(), 0);
  ASSERT_TRUE(damage->processing());
  // The frame limit turns research that never advances into a failed assertion instead of an
  // endless loop. Stopping at the first reading of 0.5 or more keeps the progress inside the range
  // asserted below.
  for (int i = 0; i < 20000 && damage->progress() < 0.5f; ++i) b.world.Frame();
  ASSERT_GE(damage->progress(), 0.5f);
  ASSERT_LT(damage->progress(), 0.55f);
  EXPECT_EQ(line.levels[0]->progress(), 1.0f);
  EXPECT_NEAR(line.levels[1]->progress(), damage->progress(), 1e-5f) << "the bar follows the research";
  EXPECT_EQ(line.levels[2]->progress(), 0.0f);
  EXPECT_EQ(title(), "Cancel");
  EXPECT_FALSE(line.button->disable());

  // The armory lost mid-research: the price again.
  for (Unit* u : std::vector<Unit*>(b.faction->units()))
    if (auto* building = dynamic_cast<Building*>(u); building && building->technology == Technology(Type::Armory))
      building->Destroy();
  // The frames let the loss reach both the research and the line before they are read.
  Frames(2);
  EXPECT_FALSE(damage->processing());
  EXPECT_EQ(title(), "$" + std::to_string(damage->price()));
  EXPECT_TRUE(line.button->disable()) << "no armory to research it";
  EXPECT_EQ(upgrades().infoView->message(), "Required Armory");

  // A completed line.
  damage->level = static_cast<int>(damage->data->levels.size());
  // A level equal to the number of levels means the line is complete. It was written straight into
  // the field, so the view is updated by hand.
  upgrades().UpdateData(damage, 0);
  EXPECT_EQ(title(), "Done");
  EXPECT_TRUE(line.button->disable());
  for (const auto& bar : line.levels) EXPECT_EQ(bar->progress(), 1.0f);
}

TEST_F(ProductionScreensTest, TheBuildingScreenOffersRepairOnlyWhenItCanAndClosesWithItsBuilding) {
  Building* refinery = nullptr;
  for (Unit* u : b.faction->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) refinery = r;
  ASSERT_NE(refinery, nullptr);
  // A missing status bar or selection marker counts as not selected.
  auto selected = [&] {
    auto* bar = dynamic_cast<UnitStatusBar*>(refinery->statusBar());
    return bar && bar->selection && bar->selection->show();
  };
  BuildingScreen& screen = building();
  screen.Show(refinery);
  b.world.Frame(1);
  EXPECT_TRUE(selected());
  EXPECT_EQ(screen.headerLabel->text(), "Refinery");
  EXPECT_TRUE(screen.repairButton->disable()) << "at full health";
  // The button must react to the change of health without a frame in between.
  refinery->SetHealthRate(0.5f);
  EXPECT_FALSE(screen.repairButton->disable());
  // The label gives current over full hit points, both rounded: half of 500 reads 250/500.
  EXPECT_EQ(screen.statusLabel->text(), std::to_string(std::lrint(refinery->hitPoints())) + "/" +
                                            std::to_string(std::lrint(refinery->health)));
  refinery->Repair();
  ASSERT_TRUE(refinery->isRepairing());
  // The health changes during the repair but stays below full, so the button can only be disabled
  // because a repair is already running.
  refinery->SetHealthRate(0.55f);
  EXPECT_TRUE(screen.repairButton->disable()) << "already repairing";
  screen.Close();
  EXPECT_FALSE(selected()) << "deselected on close";
  Frames(20);

  Building* factory = Stand(Type::Factory);
  ASSERT_NE(factory, nullptr);
  screen.Show(factory);
  b.world.Frame(1);
  EXPECT_EQ(b.state(), "BuildingScreen");
  factory->Destroy();
  // The screen lets go of the destroyed building at once, while the return to the HUD state is
  // given some frames to complete.
  EXPECT_EQ(screen.building(), nullptr);
  Frames(20);
  EXPECT_EQ(b.state(), "HUD") << "closed with its building";
}

}  // namespace
