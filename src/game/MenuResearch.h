// The research screen's side of the campaign in the menu scene: the campaign's
// research calls reach the screen through this component, and the screen's
// research request and its closing reach the campaign controller.
#pragma once

#include "campaign/DominationController.h"
#include "engine/core/object.h"

class ResearchScreen;

class MenuResearch : public engine::Component, public DominationScreens {
 public:
  engine::Ref<ResearchScreen> screen;
  engine::Ref<DominationController> controller;

  void InitResearch(DominationResearchController* researchController) override;
  void ShowResearch() override;
  void UpdateResearch() override;

 protected:
  /// The screen's research button researches; closing it goes back to the campaign screen.
  void Start() override;
};
