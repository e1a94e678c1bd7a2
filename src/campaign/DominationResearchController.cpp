/*
 * Sorts the player faction's tree into researched and available technologies and works out the
 * points left. Nothing is kept between walks: both lists and the used points are rebuilt from the
 * names the player's corporation owns. The constructor walks once; after that list changes,
 * UpdateTechnologies has to run again before the queries and the remaining points are right.
 */
#include "campaign/DominationResearchController.h"

#include <algorithm>

namespace {
bool Named(const std::vector<std::string>* names, const Technology* t) {
  return names && t && std::find(names->begin(), names->end(), t->name) != names->end();
}
bool Listed(const std::vector<const Technology*>& list, const Technology* t) {
  return t && std::find(list.begin(), list.end(), t) != list.end();
}
}  // namespace

DominationResearchController::DominationResearchController(const TechnologyTree* tree, std::vector<std::string>* names,
                                                           int researchPoints)
    : technologyTree(tree), technologies(names), baseResearchPoints(researchPoints) {
  UpdateTechnologies();
}

// Compares the price only, so availability needs its own check. With a base of 10 and 7 used, a
// technology of 3 points passes and one of 4 does not.
bool DominationResearchController::CheckTechnology(const Technology* technology) const {
  return technology && availableResearchPoints() >= technology->points;
}

const std::vector<TechnologyTree::Node>& DominationResearchController::GetNodes(int type) const {
  static const std::vector<TechnologyTree::Node> none;
  if (!technologyTree) return none;
  switch (type) {
    case 0: return technologyTree->platforms;
    case 1: return technologyTree->weapons;
    case 2: return technologyTree->supports;
    default: return none;
  }
}

const Technology* DominationResearchController::GetTechnology(int category, int tier, int index) const {
  const auto& nodes = GetNodes(category);
  if (tier < 0 || static_cast<size_t>(tier) >= nodes.size() || index < 0) return nullptr;
  const TechnologyTree::Node& node = nodes[static_cast<size_t>(tier)];
  // Index 0 is taken by the main technology, so upgrades are shifted by one: index 2 reads
  // subtechnologies[1].
  if (index == 0) return node.technology;
  if (static_cast<size_t>(index - 1) >= node.subtechnologies.size()) return nullptr;
  return node.subtechnologies[static_cast<size_t>(index - 1)];
}

bool DominationResearchController::IsTechnologyAvailable(const Technology* technology) const {
  return Listed(availableTechnologies_, technology);
}

bool DominationResearchController::IsTechnologyReseached(const Technology* technology) const {
  return Listed(researchedTechnologies_, technology);
}

void DominationResearchController::UpdateTechnologies() {
  availableTechnologies_.clear();
  researchedTechnologies_.clear();
  usedResearchPoints = 0;
  if (!technologyTree) return;
  for (const auto* chain : {&technologyTree->platforms, &technologyTree->weapons, &technologyTree->supports}) {
    const Technology* previous = nullptr;
    for (size_t i = 0; i < chain->size(); ++i) {
      const TechnologyTree::Node& node = (*chain)[i];
      const Technology* t = node.technology;
      // Free technologies count as researched without being named, which lets a new campaign open
      // the nodes behind them.
      if (t && t->points <= 0) {
        researchedTechnologies_.push_back(t);
      } else if (Named(technologies, t)) {
        researchedTechnologies_.push_back(t);
        usedResearchPoints += t->points;
      } else if (t && (i == 0 || IsTechnologyReseached(previous))) {
        // Past the first node, the one before it in the chain must already be researched.
        availableTechnologies_.push_back(t);
      }
      for (const UpgradeTechnology* sub : node.subtechnologies) {
        if (!sub) continue;
        if (Named(technologies, sub)) {
          researchedTechnologies_.push_back(sub);
          usedResearchPoints += sub->points;
        } else if (IsTechnologyReseached(t)) {
          // The node's own technology was sorted just above, so its upgrades open in the same
          // walk.
          availableTechnologies_.push_back(sub);
        }
      }
      previous = t;
    }
  }
}
