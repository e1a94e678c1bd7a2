// The bot's economy: refineries on its minerals points, a few per point, paid
// through a reserve that grows with the module's intensity.
#pragma once

#include "ai/AIModule.h"

class BuildingTechnology;
class ControlPoint;

class AIEconomic : public AIModule {
 public:
  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;
  /// Minerals set aside per failed turn at intensity 1.
  int reserveIncome = 10;
  /// Refineries wanted on each minerals point.
  int refineriesPerMinerals = 3;
  /// Cap of a point's minerals rate when rating points.
  float mineralsRateLimit = 0.75f;

  void Init(AIController* owner) override;
  /// 1 when it bought a refinery order, else 0.
  int Perform(float deltaTime) override;
  /// Refineries standing over refineries wanted, on the bot's minerals points; 0 without any.
  float GetEffectivity() override;
  /// The bot's safe minerals point that most wants another refinery; null when none.
  ControlPoint* GetOptimalMineralsPoint() const;
  /// Gives the reserve back to the faction.
  void ResetReserve();

  int reservedResources() const { return reservedResources_; }
  const BuildingTechnology* refinery() const { return refinery_; }

 private:
  int reservedResources_ = 0;
  const BuildingTechnology* refinery_ = nullptr;
};
