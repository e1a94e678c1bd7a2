/*
 * Runs the main menu: it joins the screens' events to the quick game, tutorial, custom game and
 * campaign controllers, and decides what is shown first. Start finds or makes the progress holder
 * and restores the faction, then goes back into the campaign, offers the rating or opens the main
 * screen. The handlers work on the one record in the holder, so a faction picked on the
 * corporation screen is also the one a quick game uses. The custom game and the campaign are
 * handed a callback that brings the main screen back.
 */
#include "game/GameController.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationController.h"
#include "game/AppStoreController.h"
#include "game/CampaignScreens.h"
#include "presentation/ModelIcons.h"
#include "foundation/Game.h"
#include "game/GameModes.h"
#include "game/MainSceneView.h"
#include "game/MenuScreens.h"
#include "game/services/GameResources.h"
#include "game/services/Localizator.h"
#include "game/services/SoundManager.h"

namespace {
std::string Text(const char* tag) { return Localizator::GetTextByTag(tag); }
}  // namespace

void GameController::Start() {
  // A battle may have ended paused.
  engine::Time::SetTimeScale(1);
  Game::InitAudioListaner();
  soundManager_ = SoundManager::Find();
  if (SoundManager* sound = soundManager_.get()) sound->SetMenuTheme();
  // Bound before the holder is looked for, so the buttons are wired even when none can be made.
  // Handlers that need the holder test for it themselves.
  BindScreens();

  gameResources_ = GameResources::Find();
  if (!gameResources_) {
    // The first menu since the game started: the holder lives on from here.
    gameResources_ = GameResources::Instantiate();
    // Only a holder made here is loaded. One that was found keeps the data it carries, including
    // the game mode tested further down.
    if (GameResources* holder = gameResources_.get()) holder->Load();
  }
  GameResources* holder = gameResources_.get();
  if (!holder) {
    engine::Log::Error("GameController: no progress holder could be made; the menu shows without a record");
    ShowMainScreen();
    return;
  }
  // Forced because the id passed is the stored one: otherwise SelectFaction would see no change
  // and return before telling the scene view.
  SelectFaction(holder->data.selectedFaction, true);
  // The last battle (or tutorial) was started from the campaign: straight back into it.
  if (holder->gameConfig.mode == Scenario::Mode::Domination) {
    DominationController* campaign = dominationController.get();
    GameResourcesData::DominationGame* game = holder->data.dominationGame();
    // On success the campaign has taken over, so the viewpoint, the rating and the main screen are
    // all skipped. If anything is missing or Init fails, the normal menu opens.
    if (campaign && game && campaign->Init(game, [this] { LeaveCampaign(); }, false)) return;
    engine::Log::Warning("GameController: the campaign of the last battle cannot be shown; the menu opens instead");
  }
  if (MainSceneView* view = mainSceneView.get()) view->SetViewpoint(MAIN_VIEWPOINT);

  // The rating dialog's answers show the main screen themselves, so it must not be shown here as
  // well.
  if (OfferRating(holder->data)) return;
  ShowMainScreen();
}

void GameController::BindScreens() {
  if (MainScreen* screen = mainScreen.get()) {
    screen->SetVersion(gameVersion);
    screen->onMoreGameButtomClicked.Add(this, [this](MainScreen*) {
      if (AppStoreController* store = appStoreController.get()) store->OpenMoreGames();
    });
    screen->onQuickGameButtomClicked.Add(this, [this](MainScreen*) { OnQuickGameButton(); });
    screen->onDominationGameButtomClicked.Add(this, [this](MainScreen*) { OnDominationButton(); });
    screen->onCustomGameButtonClicked.Add(this, [this](MainScreen*) {
      if (CustomGameController* custom = customGameController.get()) custom->Init([this] { ShowMainScreen(); });
    });
    // The back key on the main screen asks before quitting.
    screen->onClosed.Add(this, [this](UIScreen*) { ShowQuitDialog(); });
  }
  if (CorporationScreen* corporations = corporationScreen.get()) {
    corporations->onClosed.Add(this, [this](UIScreen*) { ShowMainScreen(); });
    corporations->onCorporationSelect.Add(this, [this](CorporationScreen* s, int i) { OnCorporationShown(s, i); });
    corporations->onSelectClicked.Add(this,
                                      [this](CorporationScreen* s, int i, bool anew) { OnCampaignStart(s, i, anew); });
  }
}

// Returns true when the dialog has been shown, which leaves the main screen to its answers. The
// offer needs a current winning streak, at least RATE_GAMES_COUNT games and no earlier answer on
// record.
bool GameController::OfferRating(const GameResourcesData& data) {
  if (data.appRateCompleted || data.statistics.winsInRow == 0 || data.statistics.games < RATE_GAMES_COUNT ||
      !confirmDialog)
    return false;
  // Copied into both of the dialog's handlers, because this local may be gone when the player
  // answers. Either answer sets the flag, so a refusal ends the offer too.
  auto answered = [this](ConfirmDialog*) {
    if (GameResources* h = gameResources_.get()) h->data.appRateCompleted = true;
    ShowMainScreen();
  };
  confirmDialog->Show(Text("RateGame"), Text("RateGameText"),
                      [this, answered](ConfirmDialog* d) {
                        // The answer is recorded and the main screen shown before the store is
                        // opened.
                        answered(d);
                        if (AppStoreController* store = appStoreController.get()) store->OpenApp();
                      },
                      answered);
  return true;
}

void GameController::ShowMainScreen() {
  if (MainScreen* screen = mainScreen.get()) screen->Show();
}

// An id outside the faction list changes nothing, so a bad stored value does no harm here. Unless
// forced, choosing the current faction again is skipped as well.
void GameController::SelectFaction(int id, bool forced) {
  GameResources* holder = gameResources_.get();
  if (!holder || id < 0 || id >= static_cast<int>(factions.size())) return;
  if (!forced && id == holder->data.selectedFaction) return;
  if (MainSceneView* view = mainSceneView.get()) view->SetFaction(id);
  holder->data.selectedFaction = id;
  // The custom game's corporation follows each accepted choice, replacing what was set there
  // before.
  holder->data.customGame.corporation = id;
}

// With four factions, player 1 gets 0, 2 and 3. An id that is not in the list gets all four.
std::vector<int> GameController::GetEnemies(int player) const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(factions.size()); ++i)
    if (i != player) out.push_back(i);
  return out;
}

const std::vector<std::string>& GameController::TechnologiesOf(int id) const {
  // Gives the returned reference something lasting to point to when the id has no list.
  static const std::vector<std::string> none;
  if (id < 0 || id >= static_cast<int>(factionTechnologies.size())) return none;
  return factionTechnologies[static_cast<size_t>(id)];
}

void GameController::OnQuickGameButton() {
  GameResources* holder = gameResources_.get();
  if (!holder || !quickGameController) return;
  const int faction = holder->data.selectedFaction;
  // With no dialog to ask through, the tutorial question is dropped and the quick game starts at
  // once.
  if (holder->data.tutorialCompleted || !confirmDialog) {
    quickGameController->Init(faction);
    return;
  }
  confirmDialog->Show(
      Text("Tutorial"), Text("TutorialText"),
      [this, faction](ConfirmDialog*) {
        if (tutorialController) tutorialController->Init(faction, 3 /* Ranking: back to the main menu */);
      },
      [this, faction](ConfirmDialog*) {
        // Declining counts as completed, so the question is not asked again. Accepting leaves the
        // flag alone here.
        if (GameResources* h = gameResources_.get()) h->data.tutorialCompleted = true;
        if (quickGameController) quickGameController->Init(faction);
      });
}

// Runs once the main screen has been closed, so a player who declines needs it shown again.
// Without a dialog the game quits unasked.
void GameController::ShowQuitDialog() {
  if (!confirmDialog) {
    engine::Application::Quit();
    return;
  }
  confirmDialog->Show(Text("Quit"), Text("QuitText"), [](ConfirmDialog*) { engine::Application::Quit(); },
                      [this](ConfirmDialog*) { ShowMainScreen(); });
}

// Adds only the games missing at the end, so campaigns already there keep their place and
// progress. With four factions and two stored games, ids 2 and 3 are added. A game's place in the
// list must equal its faction id, since the other methods look it up by that index.
void GameController::ExtendDominationGames() {
  GameResources* holder = gameResources_.get();
  if (!holder) return;
  std::vector<GameResourcesData::DominationGame>& games = holder->data.dominationGames;
  for (int id = static_cast<int>(games.size()); id < static_cast<int>(factions.size()); ++id)
    games.emplace_back(id, GetEnemies(id));
}

void GameController::OnDominationButton() {
  GameResources* holder = gameResources_.get();
  if (!holder) return;
  // Must come before Show: OnCampaignStart refuses an index that has no game.
  ExtendDominationGames();
  if (CorporationScreen* screen = corporationScreen.get())
    screen->Show(holder->data.dominationGames, holder->data.selectedFaction);
}

// Reached through SelectCorporation, so it runs when the screen is opened as well as when a button
// is tapped.
void GameController::OnCorporationShown(CorporationScreen* screen, int index) {
  GameResources* holder = gameResources_.get();
  if (!holder || !screen || index < 0 || index >= static_cast<int>(factions.size())) return;
  SelectFaction(index, false);
  const std::string name = factions[static_cast<size_t>(index)] ? factions[static_cast<size_t>(index)]->name : "";
  screen->corporationView.SetTitle(Localizator::GetTextByTag(name));
  screen->corporationView.SetText(Localizator::GetTextByTag(name + "Description"));
  const auto& games = holder->data.dominationGames;
  const bool underWay = index < static_cast<int>(games.size()) && games[static_cast<size_t>(index)].progress() > 0;
  // Starting anew can be chosen only when there is progress to give up.
  if (UIToggleButton* toggle = screen->newGameButton.get()) toggle->SetDisable(!underWay);

  const DominationController* campaign = dominationController.get();
  const TechnologyTree* tree = campaign && index < static_cast<int>(campaign->factions.size())
                                   ? campaign->factions[static_cast<size_t>(index)]
                                   : nullptr;
  const std::vector<const Technology*> technologies = tree ? tree->GetUniqueTechnologies() : std::vector<const Technology*>{};
  TechnologyRenderer* icons = technologyRenderer.get();
  // The renderer is set to this corporation before any of its technologies are drawn.
  if (icons) icons->Init(index);
  auto& views = screen->corporationView.techViews;
  // Stops at the shorter list: three technologies on two views show the first two.
  for (size_t i = 0; i < views.size() && i < technologies.size(); ++i) {
    views[i].SetTitle(Localizator::GetTextByTag(technologies[i]->name));
    // Asking for the icon creates its texture, so that is done only when there is a renderer to
    // draw into it.
    if (icons) icons->RenderTechnology(technologies[i], views[i].icon());
  }
}

void GameController::OnCampaignStart(CorporationScreen* screen, int index, bool newGame) {
  GameResources* holder = gameResources_.get();
  DominationController* campaign = dominationController.get();
  if (!holder || !campaign) return;
  auto& games = holder->data.dominationGames;
  if (index < 0 || index >= static_cast<int>(games.size())) return;
  if (screen) screen->Hide();
  // The campaign is given a pointer to this very element, not a copy. Growing dominationGames can
  // move its elements and leave such a pointer dangling.
  GameResourcesData::DominationGame& game = games[static_cast<size_t>(index)];
  // A new map is generated at the entry.
  if (newGame) game.Clear();
  if (!campaign->Init(&game, [this] { LeaveCampaign(); }, true)) {
    engine::Log::Warning("GameController: the campaign cannot start; back to the corporation choice");
    // Show reads the progress afresh and selects the corporation again, which also clears the
    // new-game choice.
    if (screen) screen->Show(games, index);
  }
}

// With a view, the main screen is shown from the callback given to SetViewpoint, after the space
// camera has been reset. Without one there is nothing to call back, so it is shown directly.
void GameController::LeaveCampaign() {
  MainSceneView* view = mainSceneView.get();
  if (!view) {
    ShowMainScreen();
    return;
  }
  if (SpaceCamera* camera = view->spaceCamera.get()) camera->Reset();
  view->SetViewpoint(MAIN_VIEWPOINT, [this] { ShowMainScreen(); });
}
