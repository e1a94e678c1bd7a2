// The menu scene's controller: starts the menu music, finds or makes the
// progress holder, goes straight back into the campaign after a campaign
// battle or else shows the main screen (or the rating request), and wires the
// menu's buttons to the game modes, the tutorial offer, the quit dialog and the
// corporation choice that leads into a campaign.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

class AppStoreController;
class ConfirmDialog;
class CorporationScreen;
class CustomGameController;
class DominationController;
class GameResources;
class GameResourcesData;
class MainScreen;
class MainSceneView;
class QuickGameController;
class SoundManager;
class TechnologyRenderer;
class TutorialGameController;

class GameController : public engine::Component {
 public:
  static constexpr int MAIN_VIEWPOINT = 0;
  static constexpr int RATE_GAMES_COUNT = 10;

  engine::Ref<MainScreen> mainScreen;
  engine::Ref<CorporationScreen> corporationScreen;
  engine::Ref<QuickGameController> quickGameController;
  engine::Ref<CustomGameController> customGameController;
  engine::Ref<TutorialGameController> tutorialController;
  /// The campaign; its factions are the corporations' technology trees, by id.
  engine::Ref<DominationController> dominationController;
  engine::Ref<ConfirmDialog> confirmDialog;
  engine::Ref<MainSceneView> mainSceneView;
  /// Draws the corporations' signature technologies on the corporation screen.
  engine::Ref<TechnologyRenderer> technologyRenderer;
  /// The playable factions; a faction's id is its index, in the battle scene's order.
  std::vector<const engine::Template*> factions;
  /// Every technology name of each faction's tree, by faction id.
  std::vector<std::vector<std::string>> factionTechnologies;
  std::string gameVersion = "v 1.0";
  /// The store links (the rating request and the more-games button).
  engine::Ref<AppStoreController> appStoreController;

  GameResources* gameResources() const { return gameResources_.get(); }
  SoundManager* soundManager() const { return soundManager_.get(); }

  void SelectFaction(int id, bool forced);
  /// The ids of every faction but player, in order.
  std::vector<int> GetEnemies(int player) const;
  /// Every technology name of that faction's tree; none for an id outside the list.
  const std::vector<std::string>& TechnologiesOf(int id) const;

  /// The quick-game button: the tutorial offer the first time, else the quick game.
  void OnQuickGameButton();
  void ShowQuitDialog();
  /// The campaign button: one campaign per faction, then the corporation choice.
  void OnDominationButton();
  /// The corporation screen selected a corporation: the ship and the stored choice follow, the
  /// screen shows its title, description and signature technologies, and the new-game choice is
  /// offered only for a campaign under way.
  void OnCorporationShown(CorporationScreen* screen, int index);
  /// The corporation screen's select button: into that corporation's campaign, anew when asked.
  void OnCampaignStart(CorporationScreen* screen, int index, bool newGame);
  /// Run when the campaign is left: the camera turns back to the menu, then the main screen shows.
  void LeaveCampaign();
  /// One stored campaign per faction: the stored ones are kept and the missing ones appended in
  /// faction order, so a faction added by an update drops no campaign.
  void ExtendDominationGames();
  void ShowMainScreen();

 protected:
  void Start() override;

 private:
  /// The main screen's and the corporation screen's buttons and back keys.
  void BindScreens();
  /// After enough games won in a row, asks once for a rating in the store; whether it asked.
  bool OfferRating(const GameResourcesData& data);

  engine::Ref<GameResources> gameResources_;
  engine::Ref<SoundManager> soundManager_;
};
