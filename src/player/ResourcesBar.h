// The battle HUD's resources bar: the faction's minerals as a counter that
// rolls to each new value, and the supply against its limit, in the warning
// colour once the limit is reached.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "ui/UIController.h"
#include "ui/UIView.h"

class ResourcesBar : public UIController {
 public:
  engine::Ref<UIText> resourcesLabel;
  engine::Ref<UIText> supplyLabel;
  engine::Color defaultSupplyColor = engine::Color::white();
  engine::Color warningSupplyColor{1, 0, 0, 1};
  std::string supplyFormat = "{0}/{1}";
  float animationSmooth = 1;
  std::string resourcesFormat = "${0}";

  void Init(int resources, int supply, int limit);
  /// Rolls the counter to the value, or shows it at once.
  void SetResources(int value, bool animate);
  void SetSupply(int value, int limit);

  int finalResourcesValue() const { return finalResourcesValue_; }
  int currentResourcesValue() const { return currentResourcesValue_; }
  /// One counter step over a time step of dt seconds (the per-frame work).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  void ShowResources();
  int finalResourcesValue_ = 0;
  int currentResourcesValue_ = 0;
  float resourcesAnimationVelocity_ = 0;
};
