#include "game/GameController.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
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
  if (MainScreen* screen = mainScreen.get()) {
    screen->SetVersion(gameVersion);
    screen->onMoreGameButtomClicked.Add(this, [this](MainScreen*) { OpenLink(moreGamesUrl, "more games"); });
    screen->onQuickGameButtomClicked.Add(this, [this](MainScreen*) { OnQuickGameButton(); });
    screen->onDominationGameButtomClicked.Add(this, [this](MainScreen*) { OnDominationButton(); });
    screen->onCustomGameButtonClicked.Add(this, [this](MainScreen*) {
      if (CustomGameController* custom = customGameController.get()) custom->Init([this] { ShowMainScreen(); });
    });
    // The back key on the main screen asks before quitting.
    screen->onClosed.Add(this, [this](UIScreen*) { ShowQuitDialog(); });
  }

  gameResources_ = GameResources::Find();
  if (!gameResources_) {
    // The first menu since the game started: the holder lives on from here.
    gameResources_ = GameResources::Instantiate();
    if (GameResources* holder = gameResources_.get()) holder->Load();
  }
  GameResources* holder = gameResources_.get();
  if (!holder) {
    engine::Log::Error("GameController: no progress holder could be made; the menu shows without a record");
    ShowMainScreen();
    return;
  }
  SelectFaction(holder->data.selectedFaction, true);
  if (MainSceneView* view = mainSceneView.get()) view->SetViewpoint(MAIN_VIEWPOINT);

  const GameResourcesData& data = holder->data;
  if (!data.appRateCompleted && data.statistics.winsInRow != 0 && data.statistics.games >= RATE_GAMES_COUNT &&
      confirmDialog) {
    auto answered = [this](ConfirmDialog*) {
      if (GameResources* h = gameResources_.get()) h->data.appRateCompleted = true;
      ShowMainScreen();
    };
    confirmDialog->Show(Text("RateGame"), Text("RateGameText"),
                        [this, answered](ConfirmDialog* d) {
                          answered(d);
                          OpenLink(appUrl, "rating");
                        },
                        answered);
    return;
  }
  ShowMainScreen();
}

void GameController::ShowMainScreen() {
  if (MainScreen* screen = mainScreen.get()) screen->Show();
}

void GameController::SelectFaction(int id, bool forced) {
  GameResources* holder = gameResources_.get();
  if (!holder || id < 0 || id >= static_cast<int>(factions.size())) return;
  if (!forced && id == holder->data.selectedFaction) return;
  if (MainSceneView* view = mainSceneView.get()) view->SetFaction(id);
  holder->data.selectedFaction = id;
  holder->data.customGame.corporation = id;
}

std::vector<int> GameController::GetEnemies(int player) const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(factions.size()); ++i)
    if (i != player) out.push_back(i);
  return out;
}

const std::vector<std::string>& GameController::TechnologiesOf(int id) const {
  static const std::vector<std::string> none;
  if (id < 0 || id >= static_cast<int>(factionTechnologies.size())) return none;
  return factionTechnologies[static_cast<size_t>(id)];
}

void GameController::OnQuickGameButton() {
  GameResources* holder = gameResources_.get();
  if (!holder || !quickGameController) return;
  const int faction = holder->data.selectedFaction;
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
        if (GameResources* h = gameResources_.get()) h->data.tutorialCompleted = true;
        if (quickGameController) quickGameController->Init(faction);
      });
}

void GameController::ShowQuitDialog() {
  if (!confirmDialog) {
    engine::Application::Quit();
    return;
  }
  confirmDialog->Show(Text("Quit"), Text("QuitText"), [](ConfirmDialog*) { engine::Application::Quit(); },
                      [this](ConfirmDialog*) { ShowMainScreen(); });
}

void GameController::OpenLink(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Log::Info(std::string("GameController: no ") + what + " link is set; the button does nothing");
    return;
  }
  engine::Application::OpenURL(url);
}

void GameController::ExtendDominationGames() {
  GameResources* holder = gameResources_.get();
  if (!holder) return;
  std::vector<GameResourcesData::DominationGame>& games = holder->data.dominationGames;
  for (int id = static_cast<int>(games.size()); id < static_cast<int>(factions.size()); ++id)
    games.emplace_back(id, GetEnemies(id));
}

void GameController::OnDominationButton() {
  ExtendDominationGames();
  // The corporation choice and the campaign's screens come with the campaign's interface.
  engine::Log::Info("GameController: the campaign's screens are not there yet; the campaign button only readies "
                    "the campaigns");
}
