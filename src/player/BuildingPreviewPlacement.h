// The placement preview's tinted ghosts (BuildingPreview) behind the player's
// controller's seam.
#pragma once

#include "engine/core/world.h"
#include "foundation/AObject.h"
#include "player/PlayerSeams.h"

class BuildingPreview;

class BuildingPreviewPlacement : public AObject, public BuildingPlacementPreview {
 public:
  BuildingPreview* preview = nullptr;

  /// A new instance of the template: its ghosts, initialised, behind the seam; a
  /// template without ghosts gives the seam it carries (a stand-in), or null.
  static BuildingPlacementPreview* Instantiate(const engine::Template& prefab);

  void Show(engine::Vector3 point, const BuildingTechnology* technology) override;
  void SetPosition(engine::Vector3 point, bool animated) override;
  void SetAvailability(bool value) override;
  void Hide() override;
  bool shown() const override;
  bool availability() const override { return availability_; }

 private:
  bool availability_ = true;
};
