// The bot's research: which research building to add next, from the weapons and
// platforms of the enemy mechs the bot has seen, requirements first, paid
// through a reserve that grows with the module's intensity.
#pragma once

#include <array>
#include <vector>

#include "ai/AIData.h"
#include "ai/AIModule.h"

class AIAnalyser;
class BuildingTechnology;
class MechTechnology;
class PlatformTechnology;
class Unit;
class WeaponTechnology;

class AITechnology : public AIModule {
 public:
  static constexpr int COUNT = AIData::MECH_COMPONENTS_COUNT;

  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;
  /// Minerals set aside per failed turn at intensity 1.
  int reserveIncome = 10;
  /// Research buildings to order, head first.
  std::vector<const BuildingTechnology*> buildOrder;

  void Init(AIController* owner) override;
  /// 1 when it bought a research building order, else 0.
  int Perform(float deltaTime) override;
  /// Weapons and platforms the bot has or has planned, over those it has seen on enemies.
  float GetEffectivity() override;
  /// Research holds that building in its plan (the military module leaves it alone).
  bool Contains(const BuildingTechnology* building) const;
  /// Gives the minerals set aside for research back to the faction.
  virtual void ResetReservedResources();

  /// Every building the technology needs stands, is planned or is ordered.
  bool CheckTechnology(const MechTechnology* technology) const;
  /// The first building it needs that neither stands nor is planned or ordered; null when none.
  const BuildingTechnology* GetRequireTechnology(const MechTechnology* technology) const;
  /// Plans the building that the most useful weapon or platform still lacks.
  void CheckForTechnologyImprovement();

  /// The faction's weapon and platform technologies by index, or null.
  const std::array<const WeaponTechnology*, COUNT>& weaponsTechnologies() const { return weapons_; }
  const std::array<const PlatformTechnology*, COUNT>& platformsTechnologies() const { return platforms_; }
  const std::array<bool, COUNT>& enemiesWeaponMask() const { return enemiesWeaponMask_; }
  const std::array<bool, COUNT>& enemiesPlatformMask() const { return enemiesPlatformMask_; }
  int reservedResources() const { return reservedResources_; }

 protected:
  void OnDestroy() override;

 private:
  void OnEnemyDetected(AIAnalyser* analyser, Unit* unit);
  bool Planned(const BuildingTechnology* building) const;
  /// Moves the head's missing requirements to the front; true when every one stands.
  bool CheckBuildingAvaibility(const BuildingTechnology* head);

  int reservedResources_ = 0;
  std::array<bool, COUNT> enemiesWeaponMask_{};
  std::array<bool, COUNT> enemiesPlatformMask_{};
  std::array<const WeaponTechnology*, COUNT> weapons_{};
  std::array<const PlatformTechnology*, COUNT> platforms_{};
  AIAnalyser* subscribed_ = nullptr;
};
