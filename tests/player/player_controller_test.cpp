// The player's controller in a headless battle with the HUD: orders filed,
// cancelled and placed, a mech order's refund, an upgrade started and
// cancelled, the last control point lost, the pause menu's sound tabs and the
// rally-point button.
#include <gtest/gtest.h>

#include "support/sound_fixture.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Refinery.h"
#include "engine/core/resources.h"
#include "content/audio/SoundContent.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/SoundTemplates.h"
#include "game/services/GameResources.h"
#include "game/services/SoundManager.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "player/BattleScreens.h"
#include "player/PlayerSeams.h"
#include "player/ProductionScreens.h"
#include "player/RallyPoint.h"
#include "player/UIOrderButtonView.h"
#include "content/ui/ButtonLooks.h"
#include "ui/UIButtonViews.h"
#include "tests/player/battlefield_fixture.h"
#include "tests/player/player_battle.h"
#include "tests/support/gesture_driver.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using playertest::PlayerBattle;
using State = UIOrderButtonView::State;
using content::ui::LookOf;

// Returns null both for a null button and for a button whose view is of another class, so the
// tests that read the state straight from the result count on the panel's buttons carrying this
// view.
UIOrderButtonView* Look(UIDraggableButton* b) { return b ? dynamic_cast<UIOrderButtonView*>(b->view.get()) : nullptr; }

/// A free building cell of the player's home zone that the camera shows away from the HUD.
bool FindFreeCell(PlayerBattle& b, const gestures::Driver& driver, Vector2& screen, Vector3& cell) {
  // Only blocks of the main control point's zone are tried, in the map's own order, and the first
  // that passes both the map's check and the screen window wins.
  const int zone = b.faction->mainControlPoint()->zone();
  for (const BuildingBlock* block : *b.map->GetBuildingBlocks(zone)) {
    const Vector3 at = b.map->MapToWorldPoint(block->location, true);
    Vector3 snapped;
    // The check also fills in the snapped position. That one is handed back as the cell, while the
    // screen pixel comes from the block's own world point.
    if (!b.map->CheckBuildingLocation(at, b.faction->zones(), snapped)) continue;
    const Vector2 s = driver.ScreenOf(at);
    // The window keeps to the middle of the view, where a drop does not land on a HUD control. A
    // cell seen at (300, 400) is skipped as too far left, one at (640, 400) is taken.
    if (s.x < 320 || s.x > 960 || s.y < 260 || s.y > 600) continue;
    // The outputs are written only on success. When false is returned both still hold what the
    // caller had, so callers must assert the result before using them.
    screen = s;
    cell = snapped;
    return true;
  }
  return false;
}

// Each test gets a battle of its own with the default options, so money spent or orders filed in
// one do not carry over to the next. Tests that need other options build their battle themselves
// instead of using this fixture.
class PlayerControllerTest : public ::testing::Test {
 protected:
  PlayerBattle b;
  // A fatal failure here makes the framework skip the test's body, so the bodies can use the HUD,
  // the faction and the map without checking the start again.
  void SetUp() override { ASSERT_TRUE(b.ok); }
  BuildingsScreen* buildings() const { return dynamic_cast<BuildingsScreen*>(b.hud->buildingsScreen.get()); }
  // The enum's value doubles as the technology's index. The result may be null if the faction
  // lacks the technology, which the building-order test asserts against first.
  const BuildingTechnology* Factory() const {
    return b.faction->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(Building::Type::Factory));
  }
};

TEST_F(PlayerControllerTest, StartsWithTheRefineryTheMechAtTheRallyPointAndTheHudShown) {
  // Units are told apart by dynamic_cast, and the last mech met is kept. The assertion of exactly
  // one mech below makes that pointer both non-null and unambiguous before its position is read.
  int refineries = 0, mechs = 0;
  Mech* mech = nullptr;
  for (Unit* u : b.faction->units()) {
    if (dynamic_cast<Refinery*>(u)) ++refineries;
    if (auto* m = dynamic_cast<Mech*>(u)) {
      ++mechs;
      mech = m;
    }
  }
  EXPECT_EQ(refineries, 1);
  ASSERT_EQ(mechs, 1);
  ASSERT_NE(b.player->rallyPoint(), nullptr);
  // The rally point's reach is its offset times its maximum range, and half as much again is
  // allowed, so the mech may stand a little outside the reach and still count as being at the
  // point.
  EXPECT_LT(Vector3::Distance(mech->position(), b.player->rallyPoint()->position()),
            b.player->rallyPoint()->offset * static_cast<float>(b.player->rallyPoint()->maxRange) * 1.5f);
  EXPECT_EQ(b.state(), "HUD");
  EXPECT_FALSE(b.hud->unitsButton->disable()) << "the default mech is listed";
  EXPECT_EQ(b.hud->resurcesBar->finalResourcesValue(), b.faction->resources());
  EXPECT_EQ(b.player->transform().parent(), &b.camera->transform()) << "the controller rides the rig";
}

TEST_F(PlayerControllerTest, TouchesThatMissTheHudsControlsReachTheBattlefield) {
  gestures::Driver driver(b.world, gestures::Mode::Touch);
  // Take has to hand over the log and empty it: the first call returns the touch on the base, and
  // the second must return only what the menu button's tap added, which is nothing.
  gestures::Recorder recorder(*b.hud->elementsController);
  driver.Tap(gestures::Driver::Center());  // over the base: a pickable element of it
  const std::string log = recorder.Take();
  EXPECT_NE(log.find("began"), std::string::npos) << log;
  driver.Tap(*b.hud->menuButton);
  EXPECT_EQ(recorder.Take(), "") << "a control keeps its own touch";
}

TEST_F(PlayerControllerTest, ABuildingOrderIsFiledCancelledForItsFullPriceAndPlacedOnlyOnAValidCell) {
  const BuildingTechnology* factory = Factory();
  ASSERT_NE(factory, nullptr);
  // The balance before the first order is the reference for the whole cycle: it falls by the
  // factory's price when the order is filed and must be back at exactly this figure after the
  // cancel.
  const int before = b.faction->resources();
  ActionPanel& panel = *b.hud->buildingsPanel;

  // Filed: paid, one Processing button that cannot be dragged.
  buildings()->onButtonClicked(buildings(), factory->index);
  ASSERT_EQ(b.orders().buildingsOrders().size(), 1u);
  EXPECT_EQ(b.faction->resources(), before - factory->price);
  ASSERT_EQ(panel.activeButtons().size(), 1u);
  UIDraggableButton* button = panel.GetButtonByIndex(0);
  EXPECT_FALSE(button->draggable);
  EXPECT_FALSE(button->disable());
  EXPECT_EQ(Look(button)->state, State::Processing);

  // Cancelled before it is done: the whole price back, the button and the order gone.
  panel.onButtonClicked(&panel, 0);
  EXPECT_TRUE(b.orders().buildingsOrders().empty());
  EXPECT_TRUE(panel.activeButtons().empty());
  EXPECT_EQ(b.faction->resources(), before);

  // Filed again and finished: Done, draggable; a click no longer cancels it.
  buildings()->onButtonClicked(buildings(), factory->index);
  FactionOrderManager::BuildingOrder* order = b.orders().GetBuildingOrder(0);
  ASSERT_NE(order, nullptr);
  // Passing the order's whole time in one step finishes it without running frames, so nothing else
  // in the battle moves on in the meantime.
  b.orders().UpdateBuildingOrders(order->time);
  // The button is fetched again because the cancel above released the earlier one, and the new
  // order need not have been given the same object.
  button = panel.GetButtonByIndex(0);
  EXPECT_TRUE(button->draggable);
  EXPECT_EQ(Look(button)->state, State::Done);
  panel.onButtonClicked(&panel, 0);
  EXPECT_EQ(b.orders().buildingsOrders().size(), 1u) << "a completed order ignores clicks";

  gestures::Driver driver(b.world, gestures::Mode::Touch);
  Vector2 free;
  Vector3 cell;
  ASSERT_TRUE(FindFreeCell(b, driver, free, cell));
  // This pixel lies over the control point, the one place in the test meant to be refused. The
  // assertion below confirms that the map refuses it, as otherwise the preview's refusal would
  // prove nothing.
  const Vector2 home = driver.ScreenOf(b.faction->mainControlPoint()->position());
  Vector3 ignored;
  ASSERT_FALSE(b.map->CheckBuildingLocation(b.faction->mainControlPoint()->position(), b.faction->zones(), ignored));

  // Dragged over the control point: the preview shows the refusal; dropped there, the order stays.
  BuildingPlacementPreview& preview = *b.player->buildingPreview();
  // The last argument tells whether the pointer is over the battlefield. With true the preview
  // shows and judges the spot, with false it hides even though the pixel itself is a free cell.
  panel.onButtonDragging(&panel, 0, home, true);
  EXPECT_TRUE(preview.shown());
  EXPECT_FALSE(preview.availability());
  panel.onButtonDragging(&panel, 0, free, false);
  EXPECT_FALSE(preview.shown()) << "back over the panel";
  panel.onButtonDragging(&panel, 0, free, true);
  EXPECT_TRUE(preview.availability());
  // The refused drop comes before the valid one on purpose: it must hide the preview yet leave the
  // order and its button, which the second drop then uses up.
  panel.onButtonDropped(&panel, 0, home);
  EXPECT_FALSE(preview.shown());
  EXPECT_EQ(b.orders().buildingsOrders().size(), 1u);
  EXPECT_EQ(panel.activeButtons().size(), 1u);

  // Dropped on a free cell: a crate there, the slot and the button freed.
  ASSERT_TRUE(b.map->CheckBuildingLocation(cell));
  // The one-argument check on the same cell is true just before this drop and false after it, so
  // the change can only come from what the drop put there.
  panel.onButtonDropped(&panel, 0, free);
  EXPECT_TRUE(b.orders().buildingsOrders().empty());
  EXPECT_TRUE(panel.activeButtons().empty());
  EXPECT_FALSE(b.map->CheckBuildingLocation(cell)) << "the crate stands on the cell";
}

TEST_F(PlayerControllerTest, OrdersBeyondTheQueueOrThePurseAreRefusedWithoutPaying) {
  const BuildingTechnology* factory = Factory();
  // Five clicks meet a queue of three: the first three are filed and paid, the fourth and fifth
  // leave the queue, the panel and the balance as they were.
  for (int i = 0; i < 5; ++i) buildings()->onButtonClicked(buildings(), factory->index);
  EXPECT_EQ(b.orders().buildingsOrders().size(), 3u);
  EXPECT_EQ(b.hud->buildingsPanel->activeButtons().size(), 3u);
  // 1500 is the balance the default battle starts with, so this line has to follow if that start
  // changes.
  EXPECT_EQ(b.faction->resources(), 1500 - 3 * factory->price);
  b.faction->SetResources(1);
  auto* constructor = dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
  constructor->onConstructClicked(constructor, b.faction->constructor->GetMechInfo(0, 0));
  EXPECT_TRUE(b.orders().mechsOrders().empty());
  EXPECT_EQ(b.faction->resources(), 1);
}

TEST_F(PlayerControllerTest, AMechOrderCancelledFromItsButtonIsRefundedThroughTheQueue) {
  ASSERT_NE(b.Stand(Building::Type::Factory), nullptr) << "designs need their factory";
  auto* constructor = dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
  const Mech::Info design = b.faction->constructor->GetMechInfo(0, 0);
  const int before = b.faction->resources();
  constructor->onConstructClicked(constructor, design);
  // Two orders of the same design cost twice its price. Cancelling one gives back a single price,
  // so the balance goes from before - 2 * price to before - price.
  constructor->onConstructClicked(constructor, design);
  ASSERT_EQ(b.orders().mechsOrders().size(), 2u);
  ActionPanel& panel = *b.hud->mechsPanel;
  ASSERT_EQ(panel.activeButtons().size(), 2u);
  EXPECT_EQ(b.faction->resources(), before - 2 * design.price);
  // The second button's pointer is kept before the cancel so that the test can tell a row that
  // moves up from one that is rebuilt: the same object must end up at index 0.
  UIDraggableButton* second = panel.GetButtonByIndex(1);

  gestures::Driver driver(b.world, gestures::Mode::Touch);
  // The cancel goes through a real tap rather than the panel's callback, so the button's own touch
  // handling is covered as well.
  driver.Tap(*panel.GetButtonByIndex(0));
  EXPECT_EQ(b.orders().mechsOrders().size(), 1u);
  EXPECT_EQ(b.faction->resources(), before - design.price);
  ASSERT_EQ(panel.activeButtons().size(), 1u);
  EXPECT_EQ(panel.GetButtonByIndex(0), second) << "the row closes up as the queue does";
}

TEST_F(PlayerControllerTest, AnUpgradeIsStartedAndCancelledForItsPrice) {
  auto* screen = dynamic_cast<UpgradesScreen*>(b.hud->upgradesScreen.get());
  FactionUpgradeManager::Upgrade* damage = b.faction->upgradeManager->GetUpgrade(0);
  ASSERT_NE(damage, nullptr);
  ASSERT_NE(damage->data, nullptr);
  const int before = b.faction->resources();
  // The price is read once before the start, and this one figure serves for the charge, the refund
  // and the label.
  const int price = damage->price();
  // The lambda reads the label afresh on each call, so it sees the text as the last click left it.
  auto title = [&] { return LookOf<UITextButtonView>(screen->upgradesViews[0]->button.get())->text(); };
  screen->onUpgradeButtonClicked(screen, 0);
  EXPECT_TRUE(damage->processing());
  EXPECT_EQ(b.faction->resources(), before - price);
  EXPECT_EQ(title(), "Cancel") << "the row is refreshed";
  // The same callback works as a toggle: on an idle upgrade it starts and charges, on one in
  // progress it cancels and refunds.
  screen->onUpgradeButtonClicked(screen, 0);
  EXPECT_FALSE(damage->processing());
  EXPECT_EQ(b.faction->resources(), before);
  EXPECT_EQ(title(), "$" + std::to_string(price));
  // One short of the price is the boundary case. The click must neither start the upgrade nor turn
  // the label to "Cancel".
  b.faction->SetResources(price - 1);
  screen->onUpgradeButtonClicked(screen, 0);
  EXPECT_FALSE(damage->processing()) << "not affordable";
  EXPECT_EQ(title(), "$" + std::to_string(price));
}

TEST_F(PlayerControllerTest, LosingTheLastControlPointSurrendersAtOnceWithMechsAlive) {
  // The list is taken by value, so the loop does not walk the faction's own list while points are
  // leaving it.
  std::vector<ControlPoint*> points = b.faction->controlPoints();
  ASSERT_FALSE(points.empty());
  // No frame is run between this loop and the expectations, so the battle must end within the call
  // that takes the last point away, not on a later update.
  for (ControlPoint* p : points) p->SetFaction(nullptr);
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_EQ(b.state(), "FinalScreen");
}

TEST(PlayerControllerStartTest, WithoutTheDefaultMechAndAnArmoryTheUpgradeButtonStartsDisabled) {
  PlayerBattle::Options o;
  o.spawnDefaultMech = false;
  PlayerBattle b(o);
  ASSERT_TRUE(b.ok);
  for (Unit* u : b.faction->units()) EXPECT_EQ(dynamic_cast<Mech*>(u), nullptr);
  // Either setup is accepted: the button must be disabled exactly when the lookup finds no such
  // technology.
  const bool armory = b.faction->GetTechnologyByIndex<BuildingTechnology>(3) != nullptr;
  EXPECT_EQ(b.hud->upgradeButton->disable(), !armory);
}

TEST(PlayerControllerStartTest, EachPanelHoldsItsQueueAndAShortPanelHoldsTheQueueToIt) {
  {
    // The inner scope destroys this battle before the second one is built, so the two never exist
    // side by side.
    PlayerBattle b;
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.hud->CheckPanels(b.orders().maxBuildingOrders, b.orders().maxMechsOrders), "");
    // An empty text means that every queue fits its panel. Four building orders against three
    // buttons is one too many, and the message names the panel and both numbers.
    EXPECT_EQ(b.hud->CheckPanels(4, 5), "the HUD's buildings panel holds 3 buttons, fewer than its queue's 4 orders");
  }
  PlayerBattle::Options o;
  // The panel is cut to three buttons through the options, before the test sees the battle. The
  // test never sets the queue's limit itself, so the 3 expected below has to come from the panel's
  // size.
  o.prepare = [](engine::World& world) { world.FindObjectOfType<HUD>()->mechsPanel->buttons.resize(3); };
  PlayerBattle b(o);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.orders().maxMechsOrders, 3);
  ASSERT_NE(b.Stand(Building::Type::Factory), nullptr) << "designs need their factory";
  auto* constructor = dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
  const Mech::Info design = b.faction->constructor->GetMechInfo(0, 0);
  // The balance is read after the factory stands, so only the mech orders count. Of five clicks
  // three are charged and two refused, which leaves before - 3 * price.
  const int before = b.faction->resources();
  for (int i = 0; i < 5; ++i) constructor->onConstructClicked(constructor, design);
  EXPECT_EQ(b.orders().mechsOrders().size(), 3u);
  EXPECT_EQ(b.hud->mechsPanel->activeButtons().size(), 3u);
  EXPECT_EQ(b.faction->resources(), before - 3 * design.price) << "no order is paid without its button";
}

TEST(PlayerControllerRecordTest, TheOutcomeIsRecordedByModeAndSavedAtOnce) {
  struct Case {
    Scenario::Mode mode;
    bool victory;
    int points, games, wins;
  };
  using M = Scenario::Mode;
  // Every round starts from 4 points. A ranking victory adds 2 and gives 6, a ranking defeat takes
  // 1 and gives 3, while the deathmatch and survival rounds stay at 4. Each counts as one game,
  // and as a win only on victory.
  for (Case c : {Case{M::Ranking, true, 6, 1, 1}, Case{M::Ranking, false, 3, 1, 0}, Case{M::Deathmatch, true, 4, 1, 1},
                 Case{M::Survival, false, 4, 1, 0}}) {
    // The trace packs the case into one number, the mode times ten plus one for a victory: a mode
    // of value 2 that is won shows as 21.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.victory);
    // Without this the key saved by the previous round would still be there, and the check that
    // the outcome was saved would pass even if nothing had been written.
    engine::Prefs::DeleteKey(GameResources::DATA_KEY);
    PlayerBattle::Options o;
    o.mode = c.mode;
    PlayerBattle b(o);
    ASSERT_TRUE(b.ok);
    auto* resources = b.world.CreateObject("GameResources")->AddComponent<GameResources>();
    ASSERT_EQ(GameResources::Find(), resources);
    // The points are set after the component has been added and before the battle ends, so the
    // result is worked out from 4 whatever the component started with.
    resources->data.quickGame.points = 4;
    b.scenario->ForcedComplete(c.victory);
    EXPECT_EQ(resources->data.quickGame.points, c.points);
    EXPECT_EQ(resources->data.statistics.games, c.games);
    EXPECT_EQ(resources->data.statistics.wins, c.wins);
    EXPECT_TRUE(engine::Prefs::HasKey(GameResources::DATA_KEY)) << "saved right after";
    auto* final = dynamic_cast<FinalScreen*>(b.hud->finalScreen.get());
    EXPECT_EQ(final->messageView->textView->text(), c.victory ? "Victory" : "Defeat");
  }
  // The last round leaves its record behind, so it is removed here to keep it from later tests.
  engine::Prefs::DeleteKey(GameResources::DATA_KEY);
}

TEST(SpectatorTest, ABattleOfBotsShowsTheHudThenTheStatisticsTwoSecondsAfterItsEnd) {
  playertest::Battlefield field;
  ASSERT_TRUE(field.ok);
  auto* player = field.battle.world.FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  // A player without a faction is what makes this a spectator's battle. Its end therefore leads to
  // the state "None", not to the final screen with a victory or defeat.
  ASSERT_EQ(player->faction(), nullptr);
  HUD* hud = player->hud();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->show());
  auto* states = UIStatesController::Find("BattleStates");
  field.battle.scenario->ForcedComplete(true);
  EXPECT_EQ(states->currentState()->name, "None");
  // The two runs bracket the two-second delay: at 1.5 s the statistics must not be up yet, and at
  // 1.5 + 0.6 = 2.1 s they must be.
  field.battle.Run(1.5f);
  EXPECT_EQ(states->currentState()->name, "None");
  field.battle.Run(0.6f);
  EXPECT_EQ(states->currentState()->name, "StatisticsScreen");
  auto* statistics = dynamic_cast<StatisticsScreen*>(hud->statisticsScreen.get());
  EXPECT_FALSE(statistics->views[1]->hidden);
  EXPECT_TRUE(statistics->views[2]->hidden) << "one row for each of the two corporations";
  // The pause is global and outlives this battle, so it is lifted here lest a later test start
  // with time standing still.
  Game::SetPause(false);
}

/// With the game's sounds: which of them the interface sources play.
class PlayerSoundTest : public playertest::SoundFixture {
 protected:
  // Counts the sources that are playing this very clip, skipping empty slots. The sound's value
  // indexes the clips, so the enum and the clip list must keep the same order.
  static int Playing(SoundManager& m, SoundManager::Sound sound) {
    int n = 0;
    for (auto& s : m.audioSources)
      if (s && s->isPlaying() && s->clip() == m.clips[static_cast<size_t>(sound)]) ++n;
    return n;
  }
  // Called before a tap so that a sound still running from an earlier step is not counted as a new
  // one.
  static void StopAll(SoundManager& m) {
    for (auto& s : m.audioSources)
      if (s) s->Stop();
  }
};

TEST_F(PlayerSoundTest, TheSoundTabsSwitchSoundAndMusicAndOnlyTheChosenTabIsSelected) {
  PlayerBattle b;
  // Declared after the battle whose world it works on, so it is destroyed first and does not
  // outlive that world.
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  SoundManager* sound = b.player->soundManager();
  ASSERT_NE(sound, nullptr);
  auto* menu = dynamic_cast<PauseMenuScreen*>(b.hud->menuScreen.get());
  ASSERT_EQ(menu->soundTabs.size(), 3u);
  EXPECT_TRUE(menu->soundTabs[2]->selected()) << "sound and music on: All";

  gestures::Driver driver(b.world, gestures::Mode::Mouse);
  driver.Tap(*b.hud->menuButton);
  EXPECT_EQ(b.state(), "PauseMenuScreen");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  driver.Frame(10);  // the menu's fade runs on unscaled time
  struct Case {
    int tab;
    bool sound, music;
  };
  // The menu opens with tab 2 selected, so that tab comes last: in this order each tap really
  // changes the setting, from all to sound only, to silence, and back to all.
  for (Case c : {Case{1, true, false}, Case{0, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.tab);
    driver.Tap(*menu->soundTabs[static_cast<size_t>(c.tab)]);
    EXPECT_EQ(Game::sound(), c.sound);
    // With the sound off the music setting is not compared, so the music value of the case for tab
    // 0 has no effect.
    if (c.sound) {
      EXPECT_EQ(SoundManager::music(), c.music);
    }
    for (int t = 0; t < 3; ++t) EXPECT_EQ(menu->soundTabs[static_cast<size_t>(t)]->selected(), t == c.tab);
  }
  driver.Tap(*menu->resumeButton);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  driver.Frame(10);
  EXPECT_EQ(b.state(), "HUD");
}

TEST_F(PlayerSoundTest, TheRallyPointButtonSoundsOnlyWhenThePointMoved) {
  PlayerBattle b;
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  SoundManager& sound = *b.player->soundManager();
  RallyPoint& rally = *b.player->rallyPoint();
  gestures::Driver driver(b.world, gestures::Mode::Touch);
  // The camera is placed about 3.6 units from the base's centre, the length of (3, 0, 2), which
  // gives the button a point to move the rally point to.
  b.camera->SetPosition(b.faction->mainControlPoint()->position() + Vector3{3, 0, 2});
  driver.Frame(2);

  // A discovered point the rally point refuses (nothing lies that near the ground mesh): no move, no sound.
  const Vector3 before = rally.position();
  const float offset = rally.offset;
  // The offset is zeroed only to force the refusal. The saved value has to be back before the next
  // tap, or that one would be refused too.
  rally.offset = 0;
  StopAll(sound);
  driver.Tap(*b.hud->rallyPointButton);
  EXPECT_EQ(rally.position(), before);
  EXPECT_EQ(Playing(sound, SoundManager::Sound::RallyPoint), 0);

  rally.offset = offset;
  driver.Tap(*b.hud->rallyPointButton);
  EXPECT_NE(rally.position(), before);
  // The new position need not match the camera's exactly; anything nearer than 6 * 1.5 = 9 units
  // is accepted.
  EXPECT_LT(Vector3::Distance(rally.position(), b.camera->position()), 6 * 1.5f);
  EXPECT_EQ(Playing(sound, SoundManager::Sound::RallyPoint), 1);
  EXPECT_GT(rally.animationTimer(), 0) << "placed with its animation";

  // Over the enemy's base nothing is discovered: nothing happens.
  StopAll(sound);
  // The position after the accepted move is the new reference, since comparing with the first one
  // would no longer show whether the last tap did anything.
  const Vector3 placed = rally.position();
  b.camera->SetPosition(b.enemy()->mainControlPoint()->position());
  driver.Frame(2);
  driver.Tap(*b.hud->rallyPointButton);
  EXPECT_EQ(rally.position(), placed);
  EXPECT_EQ(Playing(sound, SoundManager::Sound::RallyPoint), 0);
}

}  // namespace
