// The campaign (the domination mode), played in the menu scene on a map of
// planets. Entering it lets the rivals catch up one turn per battle started
// since, sums the player's resources and research over its planets and shows
// the planet to fight for next; starting a battle fills the hand-over to the
// battle scene; research between battles buys technologies for the battles.
//
// The screens, the space camera, the loading screen, the tutorial set-up and
// the dialog are reached through DominationScreens, DominationSpace and
// DominationFlow, which the menu scene fills; with none given the campaign
// runs headless (tests, tools). The screens call the On... operations below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/scenario/Scenario.h"
#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationResearchController.h"
#include "campaign/DominationRivalController.h"
#include "campaign/PlanetsMap.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/Utils.h"
#include "game/services/GameResourcesData.h"

/// The campaign screen, the resources bar, the research screen, the congratulation screen, the
/// confirm dialog and the model icons. Every operation does nothing here.
class DominationScreens {
 public:
  virtual ~DominationScreens() = default;
  virtual void ShowDomination() {}
  virtual void HideDomination() {}
  /// The planet panel; planet null when none is selected (the start button is then disabled too).
  virtual void SetPlanet(const Planet::Data* planet, int difficulty, bool available) {
    (void)planet, (void)difficulty, (void)available;
  }
  /// The point of the interface plane where a targeted planet should appear.
  virtual engine::Vector2 centerOffset() const { return {}; }
  virtual void SetResources(int value) { (void)value; }
  virtual void SetResearch(int value) { (void)value; }
  virtual void InitResearch(DominationResearchController* controller) { (void)controller; }
  virtual void ShowResearch() {}
  virtual void UpdateResearch() {}
  virtual void InitTechnologyRenderer(int faction) { (void)faction; }
  virtual void ShowCongratulation(int iconIndex, const std::string& text, std::function<void()> done) {
    (void)iconIndex, (void)text, (void)done;
  }
  /// Asks yes or no; `answer` runs with the choice.
  virtual void Confirm(const std::string& title, const std::string& text, std::function<void(bool)> answer) {
    (void)title, (void)text, (void)answer;
  }
};

/// The space scene: the camera rig's viewpoints and its pan over the map.
class DominationSpace {
 public:
  virtual ~DominationSpace() = default;
  /// Turns to the viewpoint; with `done` the turn is animated and `done` runs at its end, else at once.
  virtual void SetViewpoint(int viewpoint, std::function<void()> done) {
    (void)viewpoint;
    if (done) done();
  }
  /// The point of the space map under the interface point (a ray from the main camera), if it hits.
  virtual bool Raycast(engine::Vector2 interfacePoint, engine::Vector3& hit) const {
    (void)interfacePoint, (void)hit;
    return false;
  }
  virtual void SetCenterOffset(engine::Vector3 point) { (void)point; }
  virtual void SetBorder(engine::Rect rect) { (void)rect; }
  virtual void SetTarget(engine::Vector3 point, bool animated) { (void)point, (void)animated; }
  virtual void Stop() {}
  virtual void Move(engine::Vector3 delta) { (void)delta; }
  virtual void Motion() {}
};

/// The menu scene around the campaign: the loading screen, the tutorial's set-up and scene loads.
class DominationFlow {
 public:
  virtual ~DominationFlow() = default;
  /// Shows the loading screen, which then runs `load`.
  virtual void ShowLoading(std::function<void()> load) { load(); }
  virtual void StartTutorial(int faction, Scenario::Mode mode) { (void)faction, (void)mode; }
  virtual void LoadScene(const std::string& name);
  virtual void RestartScene();
};

class DominationController : public engine::Component {
 public:
  static constexpr const char* CONGRATULATION = "Congratulation";
  static constexpr int DOMINATION_VIEWPOINT = 1;

  struct FactionResources {
    int resources = 0;
    int research = 0;
    template <class V> void Fields(V& v) {
      v("resources", resources, engine::json::AtLeast(0)); v("research", research, engine::json::AtLeast(0));
    }
  };

  /// The authored settings.
  struct Settings {
    /// Added to the player's planet resources to give its start minerals.
    int startResources = 100;
    /// The battle map's mineral setting.
    int maxResources = 5000;
    /// From this share of planets on, every battle has pirates.
    float minPiratesProgress = 0.3f;
    /// From this planet difficulty on, the battle has pirates.
    int minPiratesDifficulty = 1;
    /// By the player's faction id: the map's total resources and research budget.
    std::vector<FactionResources> factionResourcesConfigs;
    /// A rival's research budget and battle start minerals, from the start of the campaign to its end.
    Utils::IntRange enemyResearch;
    Utils::IntRange enemyResources;
    /// The player's progress (0 to 1) to the position in both ranges.
    CampaignCurve enemyProgressCurve;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("startResources", startResources, AtLeast(0)); v("maxResources", maxResources, AtLeast(0));
      v("minPiratesProgress", minPiratesProgress, Range(0, 1)); v("minPiratesDifficulty", minPiratesDifficulty);
      v("factionResourcesConfigs", factionResourcesConfigs, Items(1)); v("enemyResearch", enemyResearch);
      v("enemyResources", enemyResources); v("enemyProgressCurve", enemyProgressCurve.points, Items(1));
    }
  };

  Settings settings;
  /// The map of planets; one is made as a child when none is given.
  PlanetsMap* planetsMap = nullptr;
  /// The technology trees of the menu's factions, by faction id.
  std::vector<const TechnologyTree*> factions;
  /// The saved progress and the hand-over to the battle; the progress holder's (GameResources) when null.
  GameResourcesData* record = nullptr;
  Scenario::Config* gameConfig = nullptr;
  DominationScreens* screens = nullptr;
  DominationSpace* space = nullptr;
  DominationFlow* flow = nullptr;

  /// Enters the campaign (animated from the corporation screen, at once after a campaign battle).
  /// False, with the campaign left as it was and the refusal logged, when no map can be made.
  bool Init(GameResourcesData::DominationGame* game, std::function<void()> onLeft, bool animated);
  void ShowScreen();
  void SetPlanet(Planet* planet, bool animated);
  Planet* GetNextPlanet() const;
  /// -1 when the planet is not available to the player, else 0 to 2.
  int GetPlanetDifficulty(const Planet* planet) const;
  std::vector<DominationRivalController*> GetRivals(const Planet* planet);
  DominationRivalController* GetRival(int faction);
  /// The planet of the list nearest to the given one (squared distance; the first wins a tie).
  static Planet* GetClosetPlanet(const Planet* planet, const std::vector<Planet*>& list);
  /// Fills the hand-over for a battle on the selected planet and loads the battle through the
  /// loading screen. False (nothing changed) with no available planet selected, or once a start
  /// has been handed to the loading screen.
  bool StartBattle();
  /// Researches the technology: false (nothing changed) when it is not available or too dear.
  bool Research(const Technology* technology);
  /// A test shortcut: the selected planet is taken and the scene reloaded.
  void NextTurn();

  // What the screens and the gesture recogniser call.
  void OnDominationClosed();
  void OnResearchClosed();
  void OnResearchButtonClicked();
  void OnPlanetTapped(Planet* planet) { SetPlanet(planet, true); }
  void OnTouchBegan();
  void OnTouchMoved(engine::Vector2 delta);
  void OnTouchEnded();

  Planet* selectedPlanet() const { return selectedPlanet_; }
  const std::vector<Planet*>& availablePlayersPlanets() const { return availablePlayersPlanets_; }
  const std::vector<DominationRivalController>& rivals() const { return rivals_; }
  DominationResearchController* researchController() { return researchController_.get(); }
  GameResourcesData::DominationGame* dominationGame() const { return dominationGame_; }

 private:
  const TechnologyTree* Tree(int faction) const;
  Scenario::Config* Config() const;
  GameResourcesData* Record() const;
  DominationScreens& Screens() const;
  DominationSpace& Space() const;
  DominationFlow& Flow() const;
  void CatchUp();
  void ShowResourcesBar();
  /// Minerals as a battle's participant can start with them.
  static int StartMinerals(long long value);

  Planet* selectedPlanet_ = nullptr;
  std::function<void()> callback_;
  std::unique_ptr<DominationResearchController> researchController_;
  std::vector<DominationRivalController> rivals_;
  std::vector<Planet*> availablePlayersPlanets_;
  GameResourcesData::DominationGame* dominationGame_ = nullptr;
  /// A start was handed to the loading screen: further taps wait for the scene change.
  bool starting_ = false;
};
