// The player's research in the campaign: which technologies of the player
// faction's tree are researched (or free), which may be researched now, and
// the points left from what the player's planets give.
#pragma once

#include <string>
#include <vector>

#include "battle/technology/TechnologyTree.h"

class DominationResearchController {
 public:
  const TechnologyTree* technologyTree = nullptr;
  /// The player corporation's own list of researched names (shared, not copied).
  std::vector<std::string>* technologies = nullptr;

  DominationResearchController(const TechnologyTree* tree, std::vector<std::string>* names, int researchPoints);

  int availableResearchPoints() const { return baseResearchPoints - usedResearchPoints; }
  bool CheckTechnology(const Technology* technology) const;
  /// 0 platforms, 1 weapons, 2 supports; any other category has no nodes.
  const std::vector<TechnologyTree::Node>& GetNodes(int type) const;
  /// Index 0 is the node's technology, k its upgrade k - 1; null off the tree.
  const Technology* GetTechnology(int category, int tier, int index) const;
  bool IsTechnologyAvailable(const Technology* technology) const;
  bool IsTechnologyReseached(const Technology* technology) const;
  /// Walks the chains again from the names: what is researched, what may be, and the points used.
  void UpdateTechnologies();

  const std::vector<const Technology*>& availableTechnologies() const { return availableTechnologies_; }
  const std::vector<const Technology*>& researchedTechnologies() const { return researchedTechnologies_; }

 private:
  int baseResearchPoints = 0;
  int usedResearchPoints = 0;
  std::vector<const Technology*> availableTechnologies_;
  std::vector<const Technology*> researchedTechnologies_;
};
