// The campaign in the menu scene, headless with injected input: the corporation
// choice, the campaign screen's planet panel, the back key on the campaign's
// screens, the tutorial the campaign offers, and the whole way from the
// corporation choice over a planet tapped on the space map and a technology
// researched into a campaign battle and back into the campaign.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationController.h"
#include "game/CampaignScreens.h"
#include "game/MainSceneView.h"
#include "game/ResearchScreen.h"
#include "presentation/ModelIcons.h"
#include "engine/physics/physics.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/menu_scene.h"

using namespace engine;

namespace {

using menu_test::MenuState;

// The fixture looks up the screens, the campaign controller and the resource holder in the world
// on each call, so its accessors also work after a change of scene. A test prepares a record or
// loads a scene directly, sends taps and keys through the gesture driver, and compares what the
// screens show with the data in GameResources. That holder carries the campaigns and the battle
// configuration from one scene to the next. Screen changes take frames, so a test waits for the
// expected state before it uses the next screen.
std::string Tag(const std::string& tag) { return Localizator::GetTextByTag(tag); }

class CampaignMenuTest : public menu_test::MenuScene {
 protected:
  CorporationScreen* corporations() const { return world.FindObjectOfType<CorporationScreen>(); }
  DominationScreen* domination() const { return world.FindObjectOfType<DominationScreen>(); }
  DominationController* campaign() const { return world.FindObjectOfType<DominationController>(); }
  MainSceneView* space() const { return world.FindObjectOfType<MainSceneView>(); }
  GameResources* holder() const { return GameResources::Find(); }
  /// How far the camera rig is turned from the viewpoint, in degrees.
  float FromViewpoint(int index) const {
    // The tests expect viewpoint 0 with the main screen and viewpoint 1 with the campaign. The
    // index is not checked, so it must lie within the view's viewpoints.
    MainSceneView* view = space();
    return Quaternion::Angle(view->spaceCamera->transform().localRotation(),
                             view->viewpoints[static_cast<size_t>(index)].rotation());
  }
  static std::string Progress(const UITabButton& tab) {
    // The cast is unchecked, so the tab must come from the corporation screen, whose tabs carry
    // this kind of view.
    return static_cast<UICorporationTabView*>(tab.view.get())->textView->text();
  }
  /// From the main screen through the corporation choice into that corporation's campaign.
  void EnterCampaign(gestures::Driver& driver, int corporation, bool anew = false) {
    // The main screen must be showing and ready for a tap. The helper returns right after the tap
    // on the select button, so the caller has to wait for the screen it expects. A failed ASSERT
    // in here ends only this helper, not the calling test.
    driver.Tap(*world.FindObjectOfType<MainScreen>()->dominationButton);
    ASSERT_EQ(MenuState(), "CorporationScreen");
    driver.Wait(0.5f);
    CorporationScreen* screen = corporations();
    // The screen may open with this corporation already selected; then the tap is left out.
    if (screen->selectedCorporation() != corporation)
      driver.Tap(*screen->corporationsButtons[static_cast<size_t>(corporation)]);
    // This has to follow the corporation tap, because choosing another corporation clears the
    // toggle. The toggle is also disabled for a campaign at 0 %, so a caller that passes anew
    // needs one with some progress.
    if (anew) driver.Tap(*screen->newGameButton);
    driver.Tap(*screen->selectButton);
  }
};

// Builds a stored campaign for one of four corporations, with the other three as enemies. The
// planets get ids from 1 and lie in a row along x; the first ones belong to the player and the
// rest have faction -1. CampaignWith(1, 4, 1) gives enemies 0, 2 and 3, planet 1 to the player and
// planets 2 to 4 to nobody, which is 25 %. With no planets the map is empty.
GameResourcesData::DominationGame CampaignWith(int player, int planets, int owned) {
  std::vector<int> enemies;
  for (int id = 0; id < 4; ++id)
    if (id != player) enemies.push_back(id);
  GameResourcesData::DominationGame game(player, enemies);
  for (int i = 0; i < planets; ++i) {
    Planet::Data p(i + 1, {static_cast<float>(i), 0, 0});
    p.faction = i < owned ? player : -1;
    game.data.push_back(p);
  }
  return game;
}

TEST_F(CampaignMenuTest, TheCorporationChoiceShowsProgressDescriptionAndTechnologiesAndClearsTheNewGameToggle) {
  GameResourcesData data;
  data.tutorialCompleted = true;
  // One of four planets is 25 % and one of eight is 12.5 %. The empty map of corporation 0 checks
  // that no planets count as 0 %, and corporation 3 is left out on purpose so that opening the
  // screen has to supply its campaign.
  data.dominationGames = {CampaignWith(0, 0, 0), CampaignWith(1, 4, 1), CampaignWith(2, 8, 1)};
  OpenMenuWith(data);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Tap(*world.FindObjectOfType<MainScreen>()->dominationButton);
  ASSERT_EQ(MenuState(), "CorporationScreen");
  CorporationScreen* screen = corporations();
  ASSERT_EQ(screen->corporationsButtons.size(), 4u);
  // 25 %, 12.5 % to the even neighbour, and the campaign the button added.
  const char* shown[] = {"0%", "25%", "12%", "0%"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Progress(*screen->corporationsButtons[i]), shown[i]) << "corporation " << i;
  // A corporation with no campaign record at all shows 0 %.
  screen->Show({CampaignWith(0, 4, 4)}, 0);
  EXPECT_EQ(Progress(*screen->corporationsButtons[0]), "100%");
  EXPECT_EQ(Progress(*screen->corporationsButtons[1]), "0%");
  driver.Wait(0.5f);

  // The selected corporation's title, description and signature technologies, each drawn once into its icon.
  EXPECT_EQ(screen->corporationView.titleLabel->text(), Tag("Ironclad"));
  EXPECT_NE(screen->corporationView.textLabel->text().find("Ironclad"), std::string::npos);
  // The list shown just above puts corporation 0 at 100 %, yet the toggle is expected to be
  // disabled. The expectation follows the stored campaign, whose map is empty.
  EXPECT_TRUE(screen->newGameButton->disable()) << "nothing to start anew at 0 %";
  // Index 0 is the selected corporation. The views must list its technologies in the same order as
  // this vector, since the loop below compares them by index.
  const std::vector<const Technology*> unique = campaign()->factions[0]->GetUniqueTechnologies();
  ASSERT_EQ(unique.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    auto& tech = screen->corporationView.techViews[i];
    EXPECT_EQ(tech.titleLabel->text(), Tag(unique[i]->name));
    const auto icon = tech.icon();
    EXPECT_EQ(icon, tech.icon()) << "the render texture is made once";
    EXPECT_EQ(icon->depthBits(), 16);
    EXPECT_EQ(tech.iconView->texture(), icon);
  }

  // Another corporation: the ship and the stored choice follow; the toggle is offered, then cleared.
  driver.Tap(*screen->corporationsButtons[1]);
  // The tap alone stores the choice; the select button has not been pressed yet.
  EXPECT_EQ(holder()->data.selectedFaction, 1);
  EXPECT_EQ(space()->spaceshipRenderer->sharedMaterial(), space()->materials[1]);
  EXPECT_EQ(screen->corporationView.titleLabel->text(), Tag("Helix"));
  // Its technologies are drawn in its own colours.
  TechnologyRenderer* icons = controller()->technologyRenderer.get();
  ASSERT_NE(icons, nullptr);
  ASSERT_FALSE(icons->elements.empty());
  ASSERT_GT(icons->colorSchemes.size(), 1u);
  // The colour scheme is picked by the corporation's index, so index 1 goes with the corporation
  // tapped above. The asserts before it keep both lookups within range.
  EXPECT_EQ(icons->elements.front().renderers.front()->sharedMaterial(), icons->colorSchemes[1]);
  // In the stored record this corporation owns one planet of four, so there is a campaign to start
  // anew.
  EXPECT_FALSE(screen->newGameButton->disable());
  driver.Tap(*screen->newGameButton);
  EXPECT_TRUE(screen->isNewGame());
  EXPECT_TRUE(screen->newGameButton->selected());
  driver.Tap(*screen->corporationsButtons[2]);
  EXPECT_FALSE(screen->isNewGame()) << "another corporation clears the new-game choice";
  EXPECT_FALSE(screen->newGameButton->selected());
  EXPECT_TRUE(screen->corporationsButtons[2]->selected());
  EXPECT_FALSE(screen->corporationsButtons[1]->selected());

  // The back key closes it.
  driver.Key(KeyCode::Escape);
  EXPECT_EQ(MenuState(), "MainScreen");
}

TEST_F(CampaignMenuTest, ThePlanetPanelShowsTheWordsAsTheyStandAndDisablesTheStartOfAnUnavailablePlanet) {
  // No campaign is entered here. The panel is filled directly through SetPlanet, so its wording is
  // checked apart from the controller that normally chooses the planet.
  world.LoadSceneNow("Main");
  world.RunFrames(5);
  DominationScreen* screen = domination();
  ASSERT_NE(screen, nullptr);
  auto planet = [](int type, int size, int research, int resources) {
    Planet::Data p(3, {});
    p.name = "Esk";
    p.type = type, p.size = size, p.research = research, p.resources = resources;
    return p;
  };
  // Each row pairs stored numbers with the words expected for them: type 0 reads Desert, size 2
  // Large and difficulty 2 Hard. A bonus above 0 gets a plus sign, so 40 reads +40, while 0 reads
  // as a dash. A difficulty of -1 and a type or size outside the known ones also read as a dash.
  struct Case {
    Planet::Data planet;
    int difficulty;
    bool available;
    const char *type, *size, *difficultyWord, *research, *resources;
  } cases[] = {
      {planet(0, 0, 0, 40), 0, true, "Desert", "Small", "Easy", "-", "+40"},
      {planet(2, 2, 5, 0), -1, false, "Ice", "Large", "-", "+5", "-"},
      {planet(1, 1, 3, 60), 2, true, "Barren", "Medium", "Hard", "+3", "+60"},
      {planet(7, -1, 1, 1), 1, true, "-", "-", "Normal", "+1", "+1"},  // a stored type and size gone wrong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.difficultyWord);
    // The rows share one screen, so each call must overwrite every value of the row before: the
    // dash of the second row has to replace Easy from the first.
    screen->SetPlanet(&c.planet, c.difficulty, c.available);
    const DominationScreen::PlanetPanel& p = screen->planetPanel;
    EXPECT_EQ(p.title->text(), "Esk");
    EXPECT_EQ(p.type->valueLabel->text(), c.type);
    EXPECT_EQ(p.size->valueLabel->text(), c.size);
    EXPECT_EQ(p.difficulty->valueLabel->text(), c.difficultyWord);
    EXPECT_EQ(p.research->valueLabel->text(), c.research);
    EXPECT_EQ(p.resources->valueLabel->text(), c.resources);
    EXPECT_EQ(screen->startButton->disable(), !c.available);
  }
  // No planet left to fight for: nothing to start.
  screen->SetPlanet(nullptr, 0, true);
  EXPECT_EQ(screen->planetPanel.title->text(), "-");
  // Disabled although the call passed true for available: a missing planet outweighs that flag.
  EXPECT_TRUE(screen->startButton->disable());
}

TEST_F(CampaignMenuTest, TheBackKeyLeavesTheCampaignScreenButNotTheCongratulation) {
  GameResourcesData data;
  data.tutorialCompleted = true;
  OpenMenuWith(data);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  EnterCampaign(driver, 0);
  EXPECT_EQ(MenuState(), "None") << "the camera turns to the campaign first";
  ASSERT_TRUE(WaitForState(driver, "DominationScreen"));
  EXPECT_LT(FromViewpoint(1), 0.01f);
  driver.Wait(0.5f);
  driver.Key(KeyCode::Escape);
  EXPECT_EQ(MenuState(), "None") << "the camera turns back before the main screen shows";
  ASSERT_TRUE(WaitForState(driver, "MainScreen"));
  EXPECT_LT(FromViewpoint(0), 0.01f);
  EXPECT_EQ(space()->spaceCamera->targetPoint(), Vector3{}) << "the pan is reset";

  // Every planet the player's: the congratulation, which only its button closes.
  for (Planet::Data& p : holder()->data.dominationGames[0].data) p.faction = 0;
  driver.Wait(0.5f);
  // The same corporation is entered again, but its stored planets now all have faction 0. The
  // entry must read the record afresh and end at the congratulation instead of the campaign
  // screen.
  EnterCampaign(driver, 0);
  ASSERT_TRUE(WaitForState(driver, "CongratulationScreen"));
  auto* congratulation = world.FindObjectOfType<CongratulationScreen>();
  EXPECT_EQ(congratulation->iconIndicator->state, 0);
  EXPECT_EQ(congratulation->textLabel->text(), WrapText(Tag("Congratulation"), 40));
  driver.Wait(0.5f);
  driver.Key(KeyCode::Escape);
  // The wait gives a close the time to show, so an unchanged state below means the key was ignored
  // and not merely slow to act.
  driver.Wait(0.5f);
  EXPECT_EQ(MenuState(), "CongratulationScreen");
  driver.Tap(*congratulation->doneButton);
  ASSERT_TRUE(WaitForState(driver, "MainScreen"));
}

TEST_F(CampaignMenuTest, TheCampaignsTutorialOfferComesBackIntoTheCampaign) {
  // No record is prepared, so nothing has marked the tutorial as completed. That is what makes the
  // campaign offer it; the tests that set the flag get straight to the campaign screen.
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  EnterCampaign(driver, 2);
  ASSERT_TRUE(WaitForState(driver, "ConfirmDialog"));
  EXPECT_EQ(dialog()->headerLabel->text(), Tag("Tutorial"));
  driver.Wait(0.5f);
  driver.Tap(*dialog()->confirmButton);
  // The loop is bounded, so a scene that never loads fails at the assert below instead of hanging
  // the test.
  for (int i = 0; i < 60 && world.activeSceneName() == "Main"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Tutorial");
  EXPECT_EQ(holder()->gameConfig.mode, Scenario::Mode::Domination) << "so that the tutorial returns to the campaign";
  EXPECT_EQ(holder()->gameConfig.player.faction, 2);
  // Given up from the pause menu while its first stage runs: not won.
  PlayerController* player = BattlePlayer(driver);
  ASSERT_NE(player, nullptr) << "a battle with its HUD up";
  driver.Wait(1.5f);
  SurrenderAndContinue(driver, *player);
  // A fatal failure inside a helper returns only from that helper, so the test has to check for it
  // and stop by itself.
  if (HasFatalFailure()) return;
  ASSERT_EQ(world.activeSceneName(), "Main");
  driver.Frame(2);
  EXPECT_NE(MenuState(), "MainScreen") << "straight back into the campaign";
  EXPECT_LT(FromViewpoint(1), 0.01f) << "at once";
  ASSERT_EQ(MenuState(), "ConfirmDialog") << "the offer stays until a tutorial is won or declined";
  driver.Wait(0.5f);
  driver.Tap(*dialog()->cancelButton);
  // Declining sets the same flag that other tests set beforehand, which is why the campaign screen
  // follows without a further offer.
  EXPECT_TRUE(holder()->data.tutorialCompleted);
  EXPECT_EQ(MenuState(), "DominationScreen");
}

TEST_F(CampaignMenuTest, ACampaignIsStartedAnewOnlyWhenAsked) {
  GameResourcesData data;
  data.tutorialCompleted = true;
  OpenMenuWith(data);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  EnterCampaign(driver, 1);
  ASSERT_TRUE(WaitForState(driver, "DominationScreen"));
  // The reference is held over all three entries, so a campaign started anew must be refilled in
  // this same element of the vector. Anything that moved or replaced the element in between would
  // leave the reference dangling.
  GameResourcesData::DominationGame& game = holder()->data.dominationGames[1];
  ASSERT_FALSE(game.data.empty());
  // A marker: it survives if the entry continues the stored campaign and is gone if the campaign
  // is built again.
  game.player.technologies.push_back("Kept");
  driver.Wait(0.5f);
  driver.Key(KeyCode::Escape);
  ASSERT_TRUE(WaitForState(driver, "MainScreen"));
  driver.Wait(0.5f);
  EnterCampaign(driver, 1);
  ASSERT_TRUE(WaitForState(driver, "DominationScreen"));
  EXPECT_EQ(game.player.technologies, std::vector<std::string>{"Kept"}) << "the campaign goes on";
  driver.Wait(0.5f);
  driver.Key(KeyCode::Escape);
  ASSERT_TRUE(WaitForState(driver, "MainScreen"));
  driver.Wait(0.5f);
  EnterCampaign(driver, 1, true);
  ASSERT_TRUE(WaitForState(driver, "DominationScreen"));
  EXPECT_TRUE(game.player.technologies.empty()) << "started anew";
  EXPECT_FALSE(game.data.empty()) << "on a new map";
  EXPECT_EQ(game.enemies.size(), 3u);
}

TEST_F(CampaignMenuTest, ACampaignBattleIsHandedOverAndComesBackIntoTheCampaign) {
  PhysicsScene physics(world);
  GameResourcesData data;
  data.tutorialCompleted = true;
  OpenMenuWith(data);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  // Both counters have to be hooked up before the campaign is entered, or the first event would be
  // missed.
  int shown = 0;
  domination()->onShowed.Add([&](UIScreen*) { ++shown; });
  int selects = 0;
  corporations()->onSelectClicked.Add([&](CorporationScreen*, int, bool) { ++selects; });
  EnterCampaign(driver, 1);
  driver.Tap(*corporations()->selectButton);  // a second tap while the screen fades out
  EXPECT_EQ(selects, 1) << "the campaign is entered once";
  ASSERT_TRUE(WaitForState(driver, "DominationScreen"));
  driver.Wait(1);
  EXPECT_EQ(shown, 1) << "the turn's callback ran once, for one entry";
  DominationController* c = campaign();
  GameResourcesData::DominationGame& game = holder()->data.dominationGames[1];
  // The addresses are compared because the controller must work on the stored record itself. With
  // a copy, the checks on game further down would not see its changes.
  ASSERT_EQ(c->dominationGame(), &game);

  // A tap on another planet in view selects it and fills the panel.
  Planet* target = nullptr;
  // The bounds are in screen coordinates and strict: a planet at (500, 300) qualifies, one at
  // (480, 300) does not. The loop does not stop at a match, so the last planet that qualifies
  // becomes the target.
  for (Planet* p : c->planetsMap->planets) {
    const Vector2 at = driver.ScreenOf(p->position());
    // Clear of the planet panel on the left and the resources bar at the top.
    if (p != c->selectedPlanet() && at.x > 480 && at.x < 1220 && at.y > 60 && at.y < 560) target = p;
  }
  ASSERT_NE(target, nullptr) << "a planet besides the selected one is in view";
  driver.Tap(target->position());
  ASSERT_EQ(c->selectedPlanet(), target);
  EXPECT_EQ(domination()->planetPanel.title->text(), target->data()->name);
  // Whether the tapped planet can be attacked depends on the map, so the test accepts both cases
  // and only asks that the start button agrees with the controller's list.
  const bool attackable = std::find(c->availablePlayersPlanets().begin(), c->availablePlayersPlanets().end(),
                                    target) != c->availablePlayersPlanets().end();
  EXPECT_EQ(domination()->startButton->disable(), !attackable);
  if (!attackable) {
    // Back to one the player may attack.
    target = c->availablePlayersPlanets().front();
    // The controller is called directly because this planet may lie outside the clear part of the
    // screen, where a tap would not reach it.
    c->OnPlanetTapped(target);
  }

  // A technology researched on the research screen: the bar shows the points left.
  driver.Wait(0.5f);
  driver.Tap(*domination()->researchButton);
  ASSERT_EQ(MenuState(), "ResearchScreen");
  driver.Wait(0.5f);
  auto* researchScreen = world.FindObjectOfType<ResearchScreen>();
  DominationResearchController* research = c->researchController();
  const Technology* bought = nullptr;
  UITabButton* tab = nullptr;
  // Technologies are addressed by category, tier and position in the tier. The category is tapped
  // first so that the panels show its tabs, and every loop ends at the first match, which leaves
  // the right category open for the tap on the tab below.
  for (int category = 0; category < 3 && !bought; ++category) {
    if (category != researchScreen->selectedTab()) driver.Tap(*researchScreen->tabsButtons[static_cast<size_t>(category)]);
    for (size_t tier = 0; tier < researchScreen->technologyPanels.size() && !bought; ++tier) {
      const auto& tabs = researchScreen->technologyPanels[tier]->tabButtons;
      for (size_t k = 0; k < tabs.size() && !bought; ++k) {
        const Technology* t = research->GetTechnology(category, static_cast<int>(tier), static_cast<int>(k));
        // A position may hold no technology, hence the null check. A free technology is skipped
        // because buying it would leave the points unchanged and the check of the bar would prove
        // nothing.
        if (t && t->points > 0 && research->IsTechnologyAvailable(t) && research->CheckTechnology(t)) {
          bought = t;
          tab = tabs[k].get();
        }
      }
    }
  }
  ASSERT_NE(bought, nullptr) << "the campaign's first points buy something";
  // Read before the purchase, because the bar is expected to show this number less the price: 5
  // points and a price of 2 would leave 3.
  const int before = research->availableResearchPoints();
  driver.Tap(*tab);
  ASSERT_EQ(researchScreen->selectedTechnology(), bought);
  driver.Tap(*researchScreen->researchButton);
  EXPECT_TRUE(research->IsTechnologyReseached(bought));
  auto* bar = world.FindObjectOfType<DominationResourcesBar>();
  EXPECT_EQ(bar->reserchLabel->valueLabel->text(), std::to_string(before - bought->points));
  driver.Key(KeyCode::Escape);
  ASSERT_EQ(MenuState(), "DominationScreen") << "the back key closes the research screen";
  driver.Wait(0.5f);

  // The start, tapped twice while the screen fades out, hands one battle over.
  driver.Tap(*domination()->startButton);
  driver.Tap(*domination()->startButton);
  // The turn stands at 1 while the battle is pending and is back at 0 once the rivals have moved,
  // as checked after the battle.
  EXPECT_EQ(game.turn, 1);
  EXPECT_EQ(game.planet, target->id());
  for (int i = 0; i < 60 && world.activeSceneName() != "Map"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Map");
  const Scenario::Config& config = holder()->gameConfig;
  // The target came from the map of the menu scene, which has been left. From here on the planet
  // is found in the record by its stored id.
  const Planet::Data* planet = game.GetPlanetData(game.planet);
  ASSERT_NE(planet, nullptr);
  EXPECT_EQ(config.mode, Scenario::Mode::Domination);
  EXPECT_EQ(config.player.faction, 1);
  EXPECT_EQ(config.setting, planet->type);
  EXPECT_EQ(config.size, planet->size);
  // The research reaches the battle by name, through the technology list in the player's
  // configuration.
  EXPECT_NE(std::find(config.player.technologies.begin(), config.player.technologies.end(), bought->name),
            config.player.technologies.end());
  ASSERT_FALSE(config.enemies.empty());
  for (const auto& e : config.enemies) EXPECT_NE(e.faction, 1);

  // The battle is lost; the menu goes straight back into the campaign, on the same planet.
  PlayerController* player = BattlePlayer(driver);
  ASSERT_NE(player, nullptr) << "a battle with its HUD up";
  driver.Wait(1);
  SurrenderAndContinue(driver, *player);
  if (HasFatalFailure()) return;
  bool mainShown = false;
  // The state is sampled on every frame, since a check at the end alone would miss a main screen
  // that showed only briefly.
  for (int i = 0; i < 60; ++i, driver.Frame()) mainShown = mainShown || MenuState() == "MainScreen";
  EXPECT_FALSE(mainShown) << "no main screen in between";
  EXPECT_EQ(MenuState(), "DominationScreen");
  EXPECT_LT(FromViewpoint(1), 0.01f);
  // The earlier pointer belongs to the scene that was left, so the controller is looked up again.
  // The reference to game stays in use because the holder lives on through the scene changes.
  c = campaign();
  ASSERT_NE(c->selectedPlanet(), nullptr);
  EXPECT_EQ(c->selectedPlanet()->id(), game.planet) << "a lost battle: the same planet again";
  EXPECT_EQ(game.turn, 0) << "the rivals took their turn";
  EXPECT_EQ(holder()->data.statistics.games, 1);

  // Out of the campaign: the camera turns back, then the main screen.
  driver.Key(KeyCode::Escape);
  ASSERT_TRUE(WaitForState(driver, "MainScreen"));
  EXPECT_LT(FromViewpoint(0), 0.01f);
}

}  // namespace

namespace {

TEST_F(CampaignMenuTest, AHandOverInTheCampaignModeWithNoCampaignToShowOpensTheMainMenu) {
  // The selected corporation has no campaign in the record (a record from before the campaigns).
  GameResources* holder = GameResources::Instantiate();
  ASSERT_NE(holder, nullptr);
  holder->data.tutorialCompleted = true;
  // The mode has to be set before the scene loads, because the menu reads it as the wish to return
  // to a campaign. The campaign list stays empty, so there is nothing to return to and the main
  // screen must open with the camera at its own viewpoint.
  holder->gameConfig.mode = Scenario::Mode::Domination;
  world.LoadSceneNow("Main");
  world.RunFrames(20);
  EXPECT_EQ(MenuState(), "MainScreen");
  EXPECT_LT(FromViewpoint(0), 0.01f);
}

}  // namespace
