// A faction's upgrades. Started by the faction's Init; nothing to start yet.
#pragma once

#include "engine/core/object.h"

class Faction;

class FactionUpgradeManager : public engine::Component {
 public:
  void Init(Faction& faction) { (void)faction; }
};
