// The menu scene: the main screen over its backdrop, the tutorial offer, the
// rating request, the quit dialog, the quick game's set-up and the whole way
// from the menu into a battle and back, headless with injected input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "battle/faction/Faction.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "content/content_paths.h"
#include "content/ui/ScreenBuilder.h"
#include "engine/app/application.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "foundation/Game.h"
#include "game/GameController.h"
#include "game/GameModes.h"
#include "game/MainSceneView.h"
#include "game/MenuScreens.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "game/services/GameResources.h"
#include "game/services/Localizator.h"
#include "player/BattleScreens.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/menu_scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using menu_test::MenuState;

// Drives the menu in a headless world and checks both the screen shown and the data left behind.
// MainMenuTest takes its world and its access to the dialog and controller from the shared menu
// fixture, while QuickGameTest builds bare controllers to check the set-up rules without any
// screens. Input goes either straight to a handler or through a gesture driver, with waits between
// steps to let screens change. GameResources holds the saved record as well as the configuration
// handed to the battle, and it outlives scene changes, so results can be read from it on both
// sides of one.
class MainMenuTest : public menu_test::MenuScene {};

TEST_F(MainMenuTest, TheRatingRequestComesAfterTenBattlesEndingInAWinAndOnlyOnce) {
  // The first row meets all the conditions and each other row breaks one: 9 games are too few, a
  // streak of 0 means the last battle was not won, and the last row has already been answered.
  struct Case {
    int games, winsInRow;
    bool answered, asks;
  } cases[] = {{10, 1, false, true}, {9, 1, false, false}, {10, 0, false, false}, {25, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.games) + " games, " + std::to_string(c.winsInRow) + " won in a row");
    GameResourcesData data;
    data.statistics.games = c.games;
    data.statistics.winsInRow = c.winsInRow;
    data.appRateCompleted = c.answered;
    data.tutorialCompleted = true;
    OpenMenuWith(data);
    EXPECT_EQ(MenuState(), c.asks ? "ConfirmDialog" : "MainScreen");
    if (c.asks) {
      EXPECT_EQ(dialog()->headerLabel->text(), Localizator::GetTextByTag("RateGame"));
      // Declining counts as an answer too: cancel sets appRateCompleted, and that is what keeps
      // the request away when the scene is loaded again.
      dialog()->cancelButton->onClicked(dialog()->cancelButton.get());
      EXPECT_TRUE(GameResources::Find()->data.appRateCompleted);
      EXPECT_EQ(MenuState(), "MainScreen");
      // Never again, even after the next won battle.
      world.LoadSceneNow("Main");
      world.RunFrames(20);
      EXPECT_EQ(MenuState(), "MainScreen");
    }
    // The holder survives a scene change, so it is destroyed here to keep one row's statistics and
    // answer out of the next.
    if (GameResources* holder = GameResources::Find()) Object::Destroy(&holder->gameObject());
    world.RunFrames(1);
  }
}

TEST_F(MainMenuTest, EscapeOnTheMainScreenAsksBeforeQuittingAndTheDialogIgnoresIt) {
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  ASSERT_EQ(MenuState(), "MainScreen") << "a first run shows the main screen, with no rating request";
  EXPECT_EQ(world.FindObjectOfType<MainScreen>()->versionLabel->text(), "v 1.0");
  driver.Key(KeyCode::Escape);
  ASSERT_EQ(MenuState(), "ConfirmDialog");
  EXPECT_EQ(dialog()->headerLabel->text(), Localizator::GetTextByTag("Quit"));
  // Gives the dialog a second on screen, so that the key is ignored by an open dialog and not
  // merely by one that has just appeared.
  driver.Wait(1);
  driver.Key(KeyCode::Escape);
  EXPECT_EQ(MenuState(), "ConfirmDialog") << "the back key never closes the dialog";
  EXPECT_FALSE(Application::quitRequested());
  driver.Tap(*dialog()->cancelButton);
  EXPECT_EQ(MenuState(), "MainScreen");
  driver.Wait(1);
  driver.Key(KeyCode::Escape);
  driver.Wait(1);
  // Only this path may set the quit request; opening the dialog, pressing Escape in it and
  // cancelling have all left the application running.
  driver.Tap(*dialog()->confirmButton);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuTest, TheDialogIsSizedToItsMessage) {
  world.LoadSceneNow("Main");
  world.RunFrames(5);
  ConfirmDialog* d = dialog();
  d->Show("Short", "Yes?", nullptr, nullptr);
  // Taken as a copy before the next Show, because the same background is resized for the longer
  // message.
  const Vector2 small = d->backgroundEditor->size();
  d->Show("Long", "A much longer question that takes a good deal of room\nand more than one line to ask",
          nullptr, nullptr);
  const Vector2 large = d->backgroundEditor->size();
  EXPECT_GT(large.x, small.x);
  EXPECT_GT(large.y, small.y);
  // The buttons lie symmetrically about the middle, so each half must hold the offset to a
  // button's centre plus half its width. Twice that is the least width.
  EXPECT_GE(small.x, 2 * (d->backgroundBorder.buttonsOffset.x + d->confirmButton->size.x / 2))
      << "never narrower than its buttons";
  EXPECT_GE(small.y, d->backgroundBorder.top + d->backgroundBorder.bottom);
  // The buttons sit inside the bottom margin, either side of the middle.
  const float bottom = -large.y / 2;
  // Positions are measured from the middle of the background, which puts its lower edge at minus
  // half the height. A button's centre must lie above that edge and below the top of the bottom
  // margin.
  EXPECT_GT(d->confirmButton->transform().localPosition().y, bottom);
  EXPECT_LT(d->confirmButton->transform().localPosition().y, bottom + d->backgroundBorder.bottom);
  EXPECT_EQ(d->cancelButton->transform().localPosition().x, -d->confirmButton->transform().localPosition().x);

  // A long message is broken at spaces, counting letters rather than bytes.
  d->maxLineLength = 20;
  // The second line, \"Короткий учебный бой\", is exactly 20 characters and still fits. In UTF-8
  // it takes 38 bytes, as each Cyrillic letter needs two, so a count of bytes would break it too
  // early.
  d->Show("Long", "Впервые на фронте? Короткий учебный бой покажет, как строить базу", nullptr, nullptr);
  const std::string shown = d->messageView->textView->text();
  EXPECT_EQ(shown, "Впервые на фронте?\nКороткий учебный бой\nпокажет, как строить\nбазу");
}

TEST(LoadingScreenTest, ACallbackRunsOnceWhenTheScreenCoversTheViewAndASecondIsDropped) {
  World world;
  GameObject* o = world.CreateObject("LoadingScreen");
  auto* screen = o->AddComponent<LoadingScreen>();
  screen->view = o->AddComponent<UIContainer>();
  int first = 0, second = 0;
  screen->Show([&] { ++first; });
  EXPECT_EQ(first, 1) << "without an appear animation the callback runs at once";

  GameObject* a = world.CreateObject("Animated");
  auto* animated = a->AddComponent<LoadingScreen>();
  animated->view = a->AddComponent<UIContainer>();
  UIStatesController* states = content::ui::MakeStatesController(nullptr, "States");
  content::ui::AddState(*states, "Animated", {animated});
  animated->rootControler = states;
  auto* fade = a->AddComponent<UIFadeAnimation>();
  fade->aminationTime = 0.3f;
  animated->appearAnimation = fade;
  // Starts hidden, so that Show has an appearance to animate and the callback has something to
  // wait for.
  animated->SetShow(false);
  first = 0;
  animated->Show([&] { ++first; });
  // No frame runs between the two calls, so the second arrives while the first callback is still
  // pending and must not replace it.
  animated->Show([&] { ++second; });
  EXPECT_EQ(first, 0) << "not before the screen covers the view";
  // Thirty frames cover the 0.3 second fade as long as a frame lasts at least 0.01 seconds.
  world.RunFrames(30);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "a second scene change while one is on its way is dropped";
  // Fires the end of the fade a second time by hand; a callback still stored would raise the count
  // to 2.
  fade->onFinished(fade);
  EXPECT_EQ(first, 1) << "and the callback is gone once run";
}

// Holds a GameController and a QuickGameController with hand-made levels, so that the expected
// set-up can be worked out from the numbers in SetUp. The holder template has to be registered
// before Instantiate is called, since the holder is made from it.
class QuickGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty scene gives the quick game somewhere to go without building a battle.
    world.RegisterScene("Map", [](World&) {});
    GameObject* o = world.CreateObject("Menu");
    controller = o->AddComponent<GameController>();
    for (int i = 0; i < 4; ++i) {
      // The faction entries are null, so the set-up in these tests has to work with their indices
      // and the technology lists alone.
      controller->factions.push_back(nullptr);
      controller->factionTechnologies.push_back({"Tech" + std::to_string(i)});
    }
    quick = o->AddComponent<QuickGameController>();
    quick->controller = controller;
    // With two settings, ruling out the last one played leaves a single choice, which makes a
    // random pick predictable.
    quick->settings = {0, 1};
    // The three lists are sizes, numbers of enemies and difficulties, each with one entry so that
    // nothing is left to chance. Level 2 gives size 2, three enemies and difficulty 2; level 3
    // gives size 3, one enemy and difficulty 0.
    for (int l = 0; l < 5; ++l) quick->levels.push_back({{l}, {1 + l % 3}, {l % 3}});
    Resources::Add(&holderTemplate);
    holder = GameResources::Instantiate();
    world.RunFrames(1);
  }
  // The registry was given the address of a fixture member, so the entry must go before that
  // member is destroyed.
  void TearDown() override { Resources::Remove(GameResources::TEMPLATE_NAME); }
  /// A fresh controller, as the next menu scene would have.
  QuickGameController* Again() {
    quick = quick->gameObject().AddComponent<QuickGameController>();
    quick->controller = controller;
    quick->settings = {0, 1};
    // The levels come from whichever controller the world finds. That has to be the older one,
    // since the new one's list is still empty.
    quick->levels = world.FindObjectOfType<QuickGameController>()->levels;
    return quick;
  }

  World world;
  Template holderTemplate{GameResources::TEMPLATE_NAME, [](GameObject& g) { g.AddComponent<GameResources>(); }};
  GameController* controller = nullptr;
  QuickGameController* quick = nullptr;
  GameResources* holder = nullptr;
};

TEST_F(QuickGameTest, PointsPickTheLevelWithHalvesToEven) {
  // The table fits points divided by four. 2 points give 0.5 and go down to 0, where rounding
  // halves up would give 1; 6 points give 1.5 and go up to 2.
  const std::pair<int, int> table[] = {{0, 0}, {2, 0}, {6, 2}, {8, 2}, {16, 4}};
  for (auto [points, level] : table) {
    holder->data.quickGame.points = points;
    EXPECT_EQ(quick->LevelIndex(), level) << points << " points";
  }
}

TEST_F(QuickGameTest, TheSetUpFollowsTheLevelAndNeverRepeatsTheLastSetting) {
  ASSERT_NE(holder, nullptr);
  holder->data.quickGame.points = 16;  // level 4: size 4, two enemies, difficulty 1
  // The last setting was 1, so 0 is the one left. Init must also store its choice, or the
  // following game could not avoid it.
  holder->data.quickGame.setting = 1;
  quick->Init(2);
  const Scenario::Config& c = holder->gameConfig;
  EXPECT_EQ(c.mode, Scenario::Mode::Ranking);
  EXPECT_EQ(c.setting, 0);
  EXPECT_EQ(holder->data.quickGame.setting, 0);
  EXPECT_EQ(c.size, 4);
  EXPECT_EQ(c.difficulty, 1);
  EXPECT_TRUE(c.pirates) << "difficulty 1 brings the pirates";
  EXPECT_EQ(c.resources, 5000);
  EXPECT_EQ(c.player.faction, 2);
  EXPECT_EQ(c.player.technologies, std::vector<std::string>{"Tech2"});
  ASSERT_EQ(c.enemies.size(), 2u);
  // The enemies must differ from each other as well as from the player: with four factions and the
  // player on 2, they come from 0, 1 and 3.
  EXPECT_NE(c.enemies[0].faction, c.enemies[1].faction);
  for (const auto& e : c.enemies) {
    EXPECT_NE(e.faction, 2);
    EXPECT_EQ(e.resources, 100);
    EXPECT_EQ(e.technologies, std::vector<std::string>{"Tech" + std::to_string(e.faction)});
  }

  // A second tap while the screen fades out changes nothing.
  const std::string before = engine::json::ToJson(c);
  // Both the points and the faction are changed, so a set-up that ran again would show as level 0
  // with faction 1.
  holder->data.quickGame.points = 0;
  quick->Init(1);
  EXPECT_EQ(engine::json::ToJson(holder->gameConfig), before);

  // The next quick game takes the other setting; level 0 has no pirates.
  Again()->Init(1);
  EXPECT_EQ(holder->gameConfig.setting, 1);
  EXPECT_EQ(holder->gameConfig.difficulty, 0);
  EXPECT_FALSE(holder->gameConfig.pirates);
  EXPECT_EQ(holder->gameConfig.enemies.size(), 1u);
}

TEST(GameModesTest, TheAuthoredFileLoadsAndBadLevelsAreRefusedByName) {
  std::string error;
  GameModesData data;
  std::string text;
  ASSERT_TRUE(json::ReadTextFile(content::GameFolder() / "game_modes.json", 65536, text, &error)) << error;
  ASSERT_TRUE(ParseGameModes(text, "game_modes.json", data, &error)) << error;
  EXPECT_EQ(data.quickGame.levels.size(), 5u);
  EXPECT_EQ(data.quickGame.settings, (std::vector<int>{0, 1, 2}));
  struct Case {
    // Each row spoils one piece of the authored text and names the path the error must contain,
    // counted from zero. A list with one setting could never offer a quick game anything but the
    // last one played.
    const char *from, *to, *field;
  } cases[] = {{"\"participants\": [2, 3]", "\"participants\": [2, 4]", "quickGame.levels[4].participants[1]"},
               {"\"sizes\": [0]", "\"sizes\": []", "quickGame.levels[0].sizes"},
               {"\"settings\": [0, 1, 2]", "\"settings\": [1]", "quickGame.settings"}};
  for (const Case& c : cases) {
    std::string bad = text;
    // The text to replace must stand in the authored file exactly as written here, spaces
    // included. If it is missing, find returns npos and replace throws, so reformatting the file
    // breaks this test.
    bad.replace(bad.find(c.from), std::string(c.from).size(), c.to);
    GameModesData out;
    EXPECT_FALSE(ParseGameModes(bad, "game_modes.json", out, &error)) << c.to;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(MainMenuTest, AQuickGameFromTheMenuIsPlayedAndTheMenuComesBackWithTheRecordSaved) {
  world.LoadSceneNow("Boot");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  // The frame count is bounded so that a scene change that never comes fails at the assertion
  // below and does not hang the test.
  for (int i = 0; i < 120 && world.activeSceneName() != "Main"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Main");
  driver.Wait(1);
  ASSERT_EQ(MenuState(), "MainScreen");
  GameResources* holder = GameResources::Find();
  ASSERT_NE(holder, nullptr);
  EXPECT_FALSE(holder->data.tutorialCompleted);

  driver.Tap(*world.FindObjectOfType<MainScreen>()->quickGameButton);
  ASSERT_EQ(MenuState(), "ConfirmDialog") << "the first quick game offers the tutorial";
  EXPECT_EQ(dialog()->headerLabel->text(), Localizator::GetTextByTag("Tutorial"));
  driver.Wait(0.5f);
  driver.Tap(*dialog()->cancelButton);
  // Turning the offer down marks the tutorial as completed and goes straight on with the quick
  // game, so the player is not asked again.
  EXPECT_TRUE(holder->data.tutorialCompleted);
  EXPECT_EQ(MenuState(), "LoadingScreen");
  EXPECT_EQ(world.activeSceneName(), "Main") << "the scene changes once the loading screen covers the view";
  // Noted before the battle starts, to be compared with both the configuration handed over and the
  // faction the battle really fields.
  const int selected = holder->data.selectedFaction;
  for (int i = 0; i < 60 && world.activeSceneName() != "Map"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Map");

  const Scenario::Config& c = holder->gameConfig;
  EXPECT_EQ(c.mode, Scenario::Mode::Ranking);
  EXPECT_EQ(c.player.faction, selected);
  EXPECT_EQ(c.size, 0) << "no points: the lowest level";
  EXPECT_EQ(c.enemies.size(), 1u);
  EXPECT_NE(c.setting, 0) << "never the stored setting";
  EXPECT_EQ(holder->data.quickGame.setting, c.setting);
  PlayerController* player = BattlePlayer(driver);
  ASSERT_NE(player, nullptr) << "a battle with its HUD up";
  EXPECT_EQ(player->faction()->id, selected) << "the battle fields the handed configuration";
  driver.Wait(1);

  // Surrender from the pause menu; the statistics; continue.
  SurrenderAndContinue(driver, *player);
  // A fatal assertion inside a helper leaves only the helper, so the test has to stop itself
  // before using a scene that was not reached.
  if (HasFatalFailure()) return;
  driver.Wait(1);
  EXPECT_EQ(MenuState(), "MainScreen");
  EXPECT_EQ(Time::timeScale(), 1) << "the battle ended paused; the menu runs";
  // Comparing pointers shows that this is the same object and not a reloaded copy, which is also
  // why the holder taken before the battle may still be used below.
  EXPECT_EQ(GameResources::Find(), holder) << "the holder lives on";
  // A surrendered ranking battle counts as played but not as won.
  EXPECT_EQ(holder->data.statistics.games, 1);
  EXPECT_EQ(holder->data.statistics.winsInRow, 0);
  // The stored text is compared with a fresh serialization of the record, so a change made after
  // the last save would show up here.
  EXPECT_EQ(Prefs::GetString(GameResources::DATA_KEY, ""), holder->data.Save()) << "saved right after the battle";
}

}  // namespace

namespace {

TEST_F(MainMenuTest, AcceptingTheTutorialOfferCarriesTheRankingModeAndTheOfferStays) {
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  GameResources* holder = GameResources::Find();
  ASSERT_NE(holder, nullptr);
  driver.Tap(*world.FindObjectOfType<MainScreen>()->quickGameButton);
  ASSERT_EQ(MenuState(), "ConfirmDialog");
  driver.Wait(0.5f);
  driver.Tap(*dialog()->confirmButton);
  driver.Tap(*dialog()->confirmButton);  // a second tap while the dialog fades out
  // Ends as soon as the main scene is left, whatever comes next, so a wrong destination is caught
  // by the expectation below.
  for (int i = 0; i < 60 && world.activeSceneName() == "Main"; ++i) driver.Frame();
  EXPECT_EQ(world.activeSceneName(), "Tutorial");
  const Scenario::Config& c = holder->gameConfig;
  EXPECT_EQ(c.mode, Scenario::Mode::Ranking) << "so that the menu comes back to the main screen";
  EXPECT_EQ(c.player.resources, 150);
  EXPECT_TRUE(c.player.technologies.empty());
  // The tutorial gets no enemies and no pirates through the configuration, unlike the quick game,
  // which fills in both from its level.
  EXPECT_TRUE(c.enemies.empty());
  EXPECT_FALSE(c.pirates);
  // The tutorial given up from the pause menu while its first stage runs: back to the main screen, not won.
  PlayerController* player = BattlePlayer(driver);
  ASSERT_NE(player, nullptr) << "a battle with its HUD up";
  driver.Wait(1.5f);
  SurrenderAndContinue(driver, *player);
  if (HasFatalFailure()) return;
  ASSERT_EQ(world.activeSceneName(), "Main");
  EXPECT_EQ(holder->data.statistics.games, 0) << "the tutorial is no battle of the statistics";
  driver.Wait(1);
  EXPECT_EQ(MenuState(), "MainScreen");
  // Declining the offer sets this flag, but accepting it and then giving up does not; that is why
  // the next tap on quick game asks again.
  EXPECT_FALSE(holder->data.tutorialCompleted);
  driver.Tap(*world.FindObjectOfType<MainScreen>()->quickGameButton);
  EXPECT_EQ(MenuState(), "ConfirmDialog") << "the offer comes again";
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheCustomGameHandsOverTheChosenTabsAndPlanet) {
  // The mode tab sets the battle mode and the number of enemies: tabs 0 and 1 are both Deathmatch,
  // with one enemy and two, and tab 2 is Survival with two. The pirates follow the difficulty
  // instead, absent at 0 and present at 1 and 2.
  struct Case {
    int mode, difficulty;
    size_t enemies;
    Scenario::Mode battle;
    bool pirates;
  } cases[] = {{0, 0, 1, Scenario::Mode::Deathmatch, false},
               {1, 1, 2, Scenario::Mode::Deathmatch, true},
               {2, 2, 2, Scenario::Mode::Survival, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode tab " + std::to_string(c.mode));
    world.LoadSceneNow("Main");
    gestures::Driver driver(world, gestures::Mode::Mouse);
    driver.Wait(1);
    driver.Tap(*world.FindObjectOfType<MainScreen>()->customGameButton);
    ASSERT_EQ(MenuState(), "CustomGameScreen");
    driver.Wait(0.5f);
    auto* screen = world.FindObjectOfType<CustomGameScreen>();
    // Corporation 1 is picked in each pass, so the faction handed over must be 1 and no enemy may
    // have it.
    driver.Tap(*screen->corporationTabPanel->tabButtons[1]);
    driver.Tap(*screen->modeTabPanel->tabButtons[static_cast<size_t>(c.mode)]);
    driver.Tap(*screen->difficultyTabPanel->tabButtons[static_cast<size_t>(c.difficulty)]);
    EXPECT_EQ(screen->modeTabPanel->selectedTab, c.mode);
    GameResources* holder = GameResources::Find();
    // Written straight into the record because the holder outlives the scene: the pass before left
    // setting 1 and size 2, and the step to the left must start from the same end each time.
    holder->data.customGame.setting = 0;
    holder->data.customGame.size = 0;
    driver.Tap(*screen->leftButton);  // from type 0 small to the last type, large
    EXPECT_EQ(holder->data.customGame.setting, 1);
    EXPECT_EQ(holder->data.customGame.size, 2);
    EXPECT_EQ(screen->planetSizeParam->valueLabel->text(), "Large");
    driver.Tap(*screen->startButton);
    driver.Tap(*screen->startButton);  // a second tap while the screen fades out
    const Scenario::Config& config = holder->gameConfig;
    EXPECT_EQ(config.player.faction, 1);
    EXPECT_EQ(holder->data.selectedFaction, 1);
    EXPECT_EQ(config.mode, c.battle);
    EXPECT_EQ(config.enemies.size(), c.enemies);
    for (const auto& e : config.enemies) EXPECT_NE(e.faction, 1);
    EXPECT_EQ(config.difficulty, c.difficulty);
    EXPECT_EQ(config.pirates, c.pirates);
    EXPECT_EQ(config.setting, 1);
    EXPECT_EQ(config.size, 2);
    // Runs on until the battle scene is open, so the next pass loads the menu with no scene change
    // still under way.
    for (int i = 0; i < 60 && world.activeSceneName() != "Map"; ++i) driver.Frame();
    EXPECT_EQ(world.activeSceneName(), "Map");
  }
}

TEST_F(MainMenuTest, ClosingTheCustomGameGoesBackToTheMainScreen) {
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  driver.Tap(*world.FindObjectOfType<MainScreen>()->customGameButton);
  driver.Wait(0.5f);
  GameResources* holder = GameResources::Find();
  // Puts the choice at the far end, so that one step to the right has to wrap round to the
  // beginning.
  holder->data.customGame.setting = 1;
  holder->data.customGame.size = 2;
  driver.Tap(*world.FindObjectOfType<CustomGameScreen>()->rightButton);  // past the last: type 0 small
  EXPECT_EQ(holder->data.customGame.setting, 0);
  EXPECT_EQ(holder->data.customGame.size, 0);
  // Escape closes this screen at once, whereas on the main screen it opens the quit dialog.
  driver.Key(KeyCode::Escape);
  EXPECT_EQ(MenuState(), "MainScreen");
}

}  // namespace


namespace {

TEST_F(MainMenuTest, TheCampaignButtonKeepsStoredCampaignsAndAddsOnePerNewFaction) {
  GameResourcesData data;
  data.tutorialCompleted = true;
  // The list is indexed by faction, so these two entries belong to factions 0 and 1. Each has two
  // enemies where a new campaign has three, which lets the test tell a kept campaign from a
  // rebuilt one.
  data.dominationGames.emplace_back(0, std::vector<int>{1, 2});
  data.dominationGames.emplace_back(1, std::vector<int>{0, 2});
  data.dominationGames[1].turn = 3;  // a campaign under way, from before the last factions came
  OpenMenuWith(data);
  world.FindObjectOfType<MainScreen>()->dominationButton->onClicked(
      world.FindObjectOfType<MainScreen>()->dominationButton.get());
  const auto& games = GameResources::Find()->data.dominationGames;
  ASSERT_EQ(games.size(), 4u);
  EXPECT_EQ(games[1].turn, 3) << "the campaign under way is kept";
  EXPECT_EQ(games[1].enemies.size(), 2u);
  // A new campaign sets its faction against all the others, so with four factions it has three
  // enemies and its own faction is not among them.
  for (int id : {2, 3}) {
    EXPECT_EQ(games[static_cast<size_t>(id)].player.faction, id);
    ASSERT_EQ(games[static_cast<size_t>(id)].enemies.size(), 3u);
    for (const auto& e : games[static_cast<size_t>(id)].enemies) EXPECT_NE(e.faction, id);
  }
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheSpaceshipTakesTheSelectedCorporationsMaterial) {
  GameResourcesData data;
  data.selectedFaction = 2;
  OpenMenuWith(data);
  auto* view = world.FindObjectOfType<MainSceneView>();
  ASSERT_NE(view, nullptr);
  // Fatal on purpose, because the checks below read the list up to index 3.
  ASSERT_GT(view->materials.size(), 3u);
  EXPECT_EQ(view->spaceshipRenderer->sharedMaterial(), view->materials[2]);
  controller()->SelectFaction(3, false);
  EXPECT_EQ(view->spaceshipRenderer->sharedMaterial(), view->materials[3]);
  // Selecting a faction also records it as the custom game's corporation, so both parts of the
  // menu agree on the choice.
  EXPECT_EQ(GameResources::Find()->data.customGame.corporation, 3);
  // The menu's viewpoint, at once.
  EXPECT_LT(Quaternion::Angle(view->spaceCamera->transform().localRotation(), view->viewpoints[0].rotation()), 0.01f);
}

}  // namespace
