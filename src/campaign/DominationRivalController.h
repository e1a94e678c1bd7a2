// One rival corporation's turns in the campaign: between the player's battles
// it takes a free planet next to its own, far from the other homes, and buys
// technologies with its research budget.
#pragma once

#include <string>
#include <vector>

#include "battle/technology/TechnologyTree.h"
#include "game/services/GameResourcesData.h"

class DominationRivalController {
 public:
  using Corporation = GameResourcesData::DominationGame::Corporation;

  /// The rival's record in the campaign (not owned).
  Corporation* corporation = nullptr;
  /// The rival faction's tree.
  const TechnologyTree* technologyTree = nullptr;
  /// The player faction's tree; null for rivals made for a new campaign.
  const TechnologyTree* enemyTechnologyTree = nullptr;

  /// A rival of a saved campaign.
  DominationRivalController(Corporation& corporation_, const TechnologyTree* tree, const TechnologyTree* playerTree);
  /// A rival of a new campaign: given its budgets, it buys its first technologies.
  DominationRivalController(Corporation& corporation_, const TechnologyTree* tree, int resources, int research);

  int faction() const { return corporation->faction; }
  const std::vector<std::string>& technologies() const { return corporation->technologies; }

  /// Takes the next planet, if any, and buys with the new budget.
  void MakeTurn(GameResourcesData::DominationGame& game, int resources, int research);
  /// Buys what the research budget covers; `enemyTechnologies` is the player's list, or null.
  void UpdateTechnologies(const std::vector<std::string>* enemyTechnologies);
  /// The free planet linked to one of the rival's with the largest sum of distances to the other homes.
  Planet::Data* FindNextConquerPlanet(std::vector<Planet::Data>& planets) const;
  static bool CheckConnections(const std::vector<Planet::Data>& planets, const Planet::Data& planet, int faction);
  static Planet::Data* GetPlanet(std::vector<Planet::Data>& planets, int id);
  static const Planet::Data* GetPlanet(const std::vector<Planet::Data>& planets, int id);
};
