// The icons of the battle interface drawn from the battle scene's icon stage:
// a building type or a design (platform and weapon positions of the faction's
// constructor) is looked up in the faction's technologies and its model is
// rendered into the button's texture, in the faction's colours.
#pragma once

#include <functional>

#include "player/PlayerSeams.h"

class Faction;
class UnitRenderer;

class ModelIconRenderer : public UnitIconRenderer {
 public:
  /// faction is asked at every request: the icons follow the player's faction.
  ModelIconRenderer(UnitRenderer& stage, std::function<const Faction*()> faction)
      : stage_(stage), faction_(std::move(faction)) {}
  void Init(int factionId) override;
  void RenderBuilding(int type, const std::shared_ptr<engine::RenderTexture>& target) override;
  void RenderMech(int platform, int weapon, const std::shared_ptr<engine::RenderTexture>& target) override;
  void RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& target) override;

 private:
  UnitRenderer& stage_;
  std::function<const Faction*()> faction_;
};
