// The research screen as the menu scene shows it: the panel, the header, the
// category tabs, a row per tier of the chain (the node's technology with its
// upgrades beside it, joined by lines), the selected technology's details with
// the research button, and the back button.
#pragma once

#include <vector>

#include "engine/core/world.h"

class ResearchScreen;
class TechnologyRenderer;
class TechnologyTree;
class UIStatesController;

/// How many tiers and sub-tabs the research screen needs for every chain of these trees.
struct ResearchScreenSize {
  int tiers = 0;
  int subTabs = 0;
};
ResearchScreenSize ResearchScreenSizeFor(const std::vector<const TechnologyTree*>& trees);

/// The research screen under the interface root, on an object named "ResearchScreen" (the
/// state that shows it), hidden; as many panels as the longest chain of the trees and as
/// many sub-tabs as the most upgrades of one node, so every technology of them can be
/// researched. The renderer (may be null) draws the technologies' pictures.
ResearchScreen* BuildResearchScreen(engine::Transform* root, UIStatesController* states,
                                    const std::vector<const TechnologyTree*>& trees, TechnologyRenderer* renderer);
