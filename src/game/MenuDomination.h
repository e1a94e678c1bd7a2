// The menu scene's side of the campaign: the campaign controller reaches the
// real screens, the loading screen, the yes/no dialog, the tutorial's set-up
// and the model icons through this component, and the screens' buttons and
// the space map's gestures reach the campaign controller through it.
//
// The research screen plugs in through `research`: every research call the
// campaign makes (InitResearch, ShowResearch, UpdateResearch and, after the
// icon stage's own colours, InitTechnologyRenderer) is handed on to it when set.
#pragma once

#include <functional>
#include <string>

#include "campaign/DominationController.h"
#include "campaign/SpaceCamera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

class CongratulationScreen;
class ConfirmDialog;
class DominationResourcesBar;
class DominationScreen;
class LoadingScreen;
class TechnologyRenderer;
class TutorialGameController;

class MenuDomination : public engine::Component, public DominationScreens, public DominationFlow {
 public:
  engine::Ref<DominationController> controller;
  engine::Ref<DominationScreen> dominationScreen;
  engine::Ref<DominationResourcesBar> resourcesBar;
  engine::Ref<CongratulationScreen> congratulationScreen;
  engine::Ref<ConfirmDialog> confirmDialog;
  engine::Ref<LoadingScreen> loadingScreen;
  engine::Ref<TutorialGameController> tutorialController;
  engine::Ref<TechnologyRenderer> technologyRenderer;
  /// The research screen's side; nothing is handed on while null.
  DominationScreens* research = nullptr;
  /// The space scene's camera rig with the campaign's viewpoints.
  SpaceCameraSpace space;

  /// Becomes the campaign controller's screens, flow and space.
  void Attach(DominationController* campaign);

  // DominationScreens
  void ShowDomination() override;
  void HideDomination() override;
  void SetPlanet(const Planet::Data* planet, int difficulty, bool available) override;
  engine::Vector2 centerOffset() const override;
  void SetResources(int value) override;
  void SetResearch(int value) override;
  void InitResearch(DominationResearchController* researchController) override;
  void ShowResearch() override;
  void UpdateResearch() override;
  void InitTechnologyRenderer(int faction) override;
  void ShowCongratulation(int iconIndex, const std::string& text, std::function<void()> done) override;
  void Confirm(const std::string& title, const std::string& text, std::function<void(bool)> answer) override;

  // DominationFlow
  void ShowLoading(std::function<void()> load) override;
  void StartTutorial(int faction, Scenario::Mode mode) override;

 protected:
  /// Wires the screens' buttons and the gestures to the campaign controller.
  void Start() override;
};
