// The bots' book of openings, shared by every bot of a battle.
#pragma once

#include <vector>

#include "ai/AIData.h"

class AIKnowledgeBase {
 public:
  std::vector<AIData::Opening> openings;
};
